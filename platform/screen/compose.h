// SPDX-License-Identifier: MIT
#pragma once
// Composition of the two planes into what the screen shows.
#include <cstdint>

#include "platform/screen/screen_model.h"

namespace tarvenox {

// 640 x 400 pixels, 8-bit RGB, row-major (3 bytes a pixel).
constexpr int frameBytes = screenWidth * screenHeight * 3;

// blinkLit: blinking dots in their lit phase.
void composeFrame(const ScreenModel& model, bool blinkLit, std::uint8_t* rgbOut);

// A graphics colour number through the palette, at 8 bits a channel.
Rgb paletteColour(const GraphicsPalette& palette, int colour);
// A text colour 0..7 at 8 bits a channel.
Rgb textColour(int colour);

}  // namespace tarvenox

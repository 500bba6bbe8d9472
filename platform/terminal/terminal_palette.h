// SPDX-License-Identifier: MIT
#pragma once
// The terminal's colours: the nearest entries of the smaller palettes, and
// the colour keys by which the cell rule compares graphics colours. Two
// graphics colours that the terminal shows the same (the same 256-, 16- or
// 8-colour entry) share a key, so the rule never spends its two colours on
// a difference nobody sees; without colour the key says whether a pixel is
// lit (1) or not (0).
#include <array>
#include <cstdint>

#include "platform/screen/screen_model.h"
#include "platform/terminal/terminal_detection.h"

namespace tarvenox {

// Nearest colours of the smaller palettes.
std::uint8_t nearestIndexed256(Rgb colour);
std::uint8_t nearestEight(Rgb colour);  // bit 0 red, bit 1 green, bit 2 blue (SGR order)
std::uint8_t nearestSixteen(Rgb colour);  // as nearestEight; bit 3 the bright counterpart

// The colour keys of one palette on a terminal of one depth; all keys 0
// until the first use.
class ColourKeys {
public:
    void use(const GraphicsPalette& palette, ColourDepth depth);

    // The key of a graphics colour (its low four bits).
    std::uint8_t keyOf(std::uint8_t graphicsColour) const { return key_[graphicsColour & 15]; }
    // A key as the terminal is given it: the first graphics colour with it.
    Rgb colourOfKey(std::uint8_t key) const { return keyColour_[key & 15]; }

private:
    std::array<std::uint8_t, 16> key_{};
    std::array<Rgb, 16> keyColour_{};
};

}  // namespace tarvenox

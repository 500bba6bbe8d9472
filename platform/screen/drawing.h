// SPDX-License-Identifier: MIT
#pragma once
// Boxes on the drawn graphics page, in integer pixel coordinates, cut at the
// drawing window (the whole plane).
#include <cstdint>

#include "platform/screen/screen_model.h"

namespace tarvenox {

// The four lines (x1,y2)-(x2,y2), (x1,y1)-(x2,y1), (x2,y1)-(x2,y2),
// (x1,y1)-(x1,y2). The style restarts on each line; its first dot takes the
// highest bit (bit 15), the next dot bit 14, and so on every 16 dots.
void drawBoxOutline(ScreenModel& model, int x1, int y1, int x2, int y2, int colour, std::uint16_t style);
// Every pixel between the corners (either order), inside the window.
void fillRectangle(ScreenModel& model, int x1, int y1, int x2, int y2, int colour);

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/screen/drawing.h"

#include <algorithm>
#include <cstring>

namespace tarvenox {
namespace {

constexpr int lastX = screenWidth - 1;
constexpr int lastY = screenHeight - 1;

// One axis-parallel line from its first end a to its second end b along one
// axis (the other coordinate fixed and inside the window). The visible part
// runs from the first end's side; when only the second end is cut, it runs
// from that cut end back towards the first end.
template <typename SetDot>
void styledRun(int a, int b, int last, std::uint16_t style, SetDot setDot) {
    const int low = std::max(std::min(a, b), 0);
    const int high = std::min(std::max(a, b), last);
    if (low > high) return;
    if (style == 0xFFFF) {  // solid: the same dots whichever end the pattern starts from
        for (int p = low; p <= high; ++p) setDot(p);
        return;
    }
    const bool aInside = a >= 0 && a <= last;
    const bool bInside = b >= 0 && b <= last;
    int from, to;
    if (a <= b) {
        from = low;
        to = high;
    } else {
        from = high;
        to = low;
    }
    if (aInside && !bInside) std::swap(from, to);
    const int step = from <= to ? 1 : -1;
    unsigned bit = 0;
    for (int p = from;; p += step, ++bit) {
        if (style & (0x8000u >> (bit & 15))) setDot(p);
        if (p == to) break;
    }
}

void horizontalLine(GraphicsPlane& page, int xa, int xb, int y, int colour, std::uint16_t style) {
    if (y < 0 || y > lastY) return;
    std::uint8_t* row = page.data() + y * screenWidth;
    styledRun(xa, xb, lastX, style, [&](int x) { row[x] = static_cast<std::uint8_t>(colour); });
}

void verticalLine(GraphicsPlane& page, int x, int ya, int yb, int colour, std::uint16_t style) {
    if (x < 0 || x > lastX) return;
    std::uint8_t* column = page.data() + x;
    styledRun(ya, yb, lastY, style,
              [&](int y) { column[y * screenWidth] = static_cast<std::uint8_t>(colour); });
}

}  // namespace

void drawBoxOutline(ScreenModel& model, int x1, int y1, int x2, int y2, int colour, std::uint16_t style) {
    GraphicsPlane& page = pageToDraw(model);
    // A box one dot wide or high (the graph's grid lines) would draw the
    // same line twice over itself: once is the same picture.
    horizontalLine(page, x1, x2, y2, colour, style);
    if (y1 != y2) horizontalLine(page, x1, x2, y1, colour, style);
    verticalLine(page, x2, y1, y2, colour, style);
    if (x1 != x2) verticalLine(page, x1, y1, y2, colour, style);
}

void fillRectangle(ScreenModel& model, int x1, int y1, int x2, int y2, int colour) {
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), lastX);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), lastY);
    if (left > right || top > bottom) return;
    GraphicsPlane& page = pageToDraw(model);
    if (left == 0 && right == lastX) {  // whole rows: one run, left as it is where it has the colour
        fillPixels(page.data() + top * screenWidth, static_cast<std::size_t>(bottom - top + 1) * screenWidth,
                   static_cast<std::uint8_t>(colour));
        return;
    }
    for (int y = top; y <= bottom; ++y)
        std::memset(page.data() + y * screenWidth + left, colour, static_cast<std::size_t>(right - left + 1));
}

}  // namespace tarvenox

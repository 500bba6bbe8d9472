// SPDX-License-Identifier: MIT
#pragma once
// The character generator: glyphs for single-width bytes (8 x 16) and
// double-width Shift-JIS characters (16 x 16), built into the program.
#include <cstdint>

namespace tarvenox {

struct Glyph {
    int width = 8;                // 8 or 16 dots
    const std::uint16_t* rows;    // 16 rows; bit 15 is the leftmost dot
};

// Never fails: a code without a glyph gives a visible replacement box.
Glyph glyphFor(std::uint16_t shiftJisCode);

}  // namespace tarvenox

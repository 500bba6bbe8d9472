// SPDX-License-Identifier: MIT
#include "platform/screen/glyphs.h"

#include "platform/screen/glyph_table.h"
#include "platform/text/shift_jis.h"

namespace tarvenox {

// Turns a Shift-JIS code into its width and glyph rows; malformed pairs get entry 1.
Glyph glyphFor(std::uint16_t shiftJisCode) {
    if (shiftJisCode < 0x100) return Glyph{8, glyphRows[singleGlyphIndex[shiftJisCode]]};
    const auto lead = static_cast<std::uint8_t>(shiftJisCode >> 8);
    const auto trail = static_cast<std::uint8_t>(shiftJisCode);
    if (!isLeadByte(lead) || trail < 0x40 || trail > 0xFC) return Glyph{16, glyphRows[1]};
    // 31 leads precede 0xE0. Code 0x889F gives lead 7, trail 95, so index 7 * 189 + 95 = 1418.
    const int leadIndex = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
    return Glyph{16, glyphRows[doubleGlyphIndex[leadIndex * 189 + (trail - 0x40)]]};
}

}  // namespace tarvenox

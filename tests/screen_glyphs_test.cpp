// SPDX-License-Identifier: MIT
// The built-in character generator.
#include <gtest/gtest.h>

#include "platform/screen/glyph_table.h"
#include "platform/screen/glyphs.h"

namespace tarvenox {
namespace {

// Checks glyphFor, which turns a character code into a width of 8 or 16 and a pointer to sixteen
// rows of dots. Two tests compare rows with expected bits, the other two check where the pointer
// lands in glyphRows.
struct GlyphCase {
    const char* name;
    std::uint16_t code;
    int width;
    int row;
    // Dots start at the top bit, so the 8-wide cases use the high byte only: 0x7E00 is six dots.
    std::uint16_t bits;
};

TEST(Glyphs, ComeFromTheJapaneseGlyphSetByShiftJisCode) {
    const GlyphCase cases[] = {
        {"A", 'A', 8, 4, 0x1800},
        {"0x5C shows the yen sign", 0x5C, 8, 4, 0x4100},
        {"0x7E shows the overline", 0x7E, 8, 0, 0x7E00},
        {"half-width katakana a", 0xB1, 8, 2, 0x7F00},
        {"kai, double width", 0x89F1, 16, 1, 0x7FFE},
        {"a narrow Unifont glyph is centred (multiplication sign)", 0x817E, 16, 7, 0x0420},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Glyph g = glyphFor(c.code);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.rows[c.row], c.bits);
    }
}

TEST(Glyphs, SpacesHaveNoDots) {
    for (std::uint16_t code : {std::uint16_t{0x20}, std::uint16_t{0x8140}}) {
        const Glyph g = glyphFor(code);
        for (int r = 0; r < 16; ++r) EXPECT_EQ(g.rows[r], 0) << std::hex << code;
    }
}

TEST(Glyphs, CodesWithoutAGlyphGiveAVisibleBox) {
    struct Case {
        std::uint16_t code;
        int width;
    } cases[] = {{0x00, 8}, {0x80, 8}, {0xFF, 8}, {0x8540, 16}, {0x2041, 16}, {0x81FF, 16}, {0x8130, 16}};
    for (const auto& c : cases) {
        const Glyph g = glyphFor(c.code);
        EXPECT_EQ(g.width, c.width) << std::hex << c.code;
        // Compares addresses, not dots: a code without a glyph must share table entry 0 when 8
        // wide and entry 1 when 16 wide.
        EXPECT_EQ(g.rows, glyphRows[c.width == 8 ? 0 : 1]) << std::hex << c.code;
        EXPECT_NE(g.rows[2], 0);
    }
}

TEST(Glyphs, EveryCodeStaysInsideTheTable) {
    const auto* first = &glyphRows[0][0];
    const auto* end = &glyphRows[0][0] + glyphCount * 16;
    int outside = 0;
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        const Glyph g = glyphFor(static_cast<std::uint16_t>(code));
        // Adds 1 per bad code, so a broken table gives one failure with a count, not thousands.
        outside += g.rows < first || g.rows + 16 > end || (g.width != 8 && g.width != 16);
    }
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace tarvenox

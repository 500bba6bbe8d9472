// SPDX-License-Identifier: MIT
// Composition of the text plane over the graphics plane.
#include <vector>

#include "platform/screen/compose.h"
#include "platform/screen/glyphs.h"
#include "platform/text/shift_jis.h"
#include "support/screen_fixture.h"

namespace tarvenox::testing {
namespace {

// Composes the model's text and graphics planes into an RGB frame and checks its pixels against
// the palette and the text colours. Screen calls change only the shared model, so a test has to
// call compose() after its last drawing step; at() and wrongCellPixels() then read the frame. The
// expected dots come from glyphFor, so these tests are about colour and placement, not glyph
// shapes.
bool operator==(Rgb a, Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

class Composition : public ScreenTest {
protected:
    void compose(bool blinkLit = true) { composeFrame(model(), blinkLit, frame.data()); }
    Rgb at(int x, int y) const {
        const auto* p = frame.data() + (y * screenWidth + x) * 3;
        return Rgb{p[0], p[1], p[2]};
    }
    // Pixels of a cell that differ from what the rule gives: glyph dots in
    // dotColour, the rest in otherColour.
    int wrongCellPixels(int row, int column, Rgb dotColour, Rgb otherColour) const {
        const TextCell& c = cell(row, column);
        const Glyph g = glyphFor(c.character);
        int wrong = 0;
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x) {
                // A double-width glyph has 16 dots a row: its left half sits in the upper byte,
                // its right half in the lower. Single-width glyphs use the upper byte too, so only
                // a right half needs the other branch.
                const unsigned dots = c.half == CellHalf::right ? (g.rows[y] & 0xFF) : (g.rows[y] >> 8);
                const Rgb expected = (dots & (0x80u >> x)) ? dotColour : otherColour;
                // Rows and columns count from 1 but pixels from 0: row 1, column 24 starts at x =
                // 23 * 8 = 184.
                wrong += !(at((column - 1) * cellWidth + x, (row - 1) * cellHeight + y) == expected);
            }
        return wrong;
    }
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(frameBytes);
};

constexpr Rgb black{0, 0, 0}, white{255, 255, 255}, yellow{255, 255, 0}, green{0, 255, 0};

TEST_F(Composition, ColourTables) {
    EXPECT_TRUE(paletteColour(defaultGraphicsPalette, 7) == (Rgb{204, 204, 204}));
    EXPECT_TRUE(paletteColour(defaultGraphicsPalette, 8) == (Rgb{119, 119, 119}));
    EXPECT_TRUE(paletteColour(defaultGraphicsPalette, 1) == (Rgb{0, 0, 170}));
    EXPECT_TRUE(paletteColour(defaultGraphicsPalette, 15) == white);
    EXPECT_TRUE(textColour(3) == (Rgb{0, 255, 255}));
    EXPECT_TRUE(textColour(4) == (Rgb{255, 0, 0}));
}

TEST_F(Composition, ReversedTitleBandIsSolidWithTheGlyphsCutOut) {
    struct Case {
        const char* name;
        int foreground, background;
        Rgb band;
    } cases[] = {{"default map", 3, 6, yellow}, {"LCD map", 7, 7, white}};
    const std::string title = utf8ToShiftJis(" ［ 数値演算速度測定プログラム ］ ");
    ASSERT_EQ(title.size(), 34u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        // The background makes the cell reversed and supplies its colour: 3 on 6 becomes a yellow
        // band, and the glyph dots let the empty, black graphics through.
        setColor(c.foreground, c.background);
        locate(1, 24);
        printText(title);
        compose();
        int wrong = 0;
        for (int column = 24; column <= 57; ++column) wrong += wrongCellPixels(1, column, black, c.band);
        EXPECT_EQ(wrong, 0);
        // Neighbours of the band: x = 183 is the last pixel of column 23, x = 456 the first of
        // column 58.
        EXPECT_TRUE(at(23 * 8 - 1, 5) == black);
        EXPECT_TRUE(at(57 * 8, 5) == black);
    }
}

TEST_F(Composition, LitDotsShowOverTheGraphicsThroughThePalette) {
    fillBox(0, 0, 639, 31, 1);
    setColor(7);
    locate(1, 1);
    writeText("A\x89\xf1");
    compose();
    const Rgb blue = paletteColour(defaultGraphicsPalette, 1);
    EXPECT_EQ(wrongCellPixels(1, 1, white, blue), 0);
    EXPECT_EQ(wrongCellPixels(1, 2, white, blue), 0);
    EXPECT_EQ(wrongCellPixels(1, 3, white, blue), 0);
}

TEST_F(Composition, TextColoursByTheTable) {
    struct Case {
        const char* name;
        int foreground;
        bool blinkLit;
        bool visible;
        Rgb colour;
    } cases[] = {
        {"14 looks like 6", 14, true, true, yellow},
        {"26 blinks green, lit", 26, true, true, green},
        {"26 blinks green, dark", 26, false, false, black},
        {"8 as invisible as 0", 8, true, false, black},
        {"0 invisible", 0, true, false, black},
    };
    // A grey ground tells an invisible character from one painted black, which over empty graphics
    // would look the same.
    const Rgb grey = paletteColour(defaultGraphicsPalette, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        fillBox(0, 0, 639, 15, 8);
        setColor(c.foreground);
        locate(1, 1);
        writeText("W");
        compose(c.blinkLit);
        // For an invisible case both expected colours are grey, so a single painted dot counts as
        // wrong.
        EXPECT_EQ(wrongCellPixels(1, 1, c.visible ? c.colour : grey, grey), 0);
    }
}

TEST_F(Composition, ColourZeroReprintOverBlackVanishes) {
    setColor(7);
    locate(5, 5);
    writeText("VANISH \x89\xf1");
    setColor(0);
    locate(5, 5);
    writeText("VANISH \x89\xf1");
    compose();
    int lit = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) lit += frame[i] != 0;
    EXPECT_EQ(lit, 0);
}

TEST_F(Composition, BlinkingReversedCellDarkensAsAWhole) {
    fillBox(0, 0, 639, 15, 2);
    // Foreground 16 sets the blink, background 4 the reversal, so the dark phase must remove the
    // band and not just the dots.
    setColor(16, 4);
    locate(1, 1);
    writeText("B");
    const Rgb graphics = paletteColour(defaultGraphicsPalette, 2);
    compose(true);
    EXPECT_EQ(wrongCellPixels(1, 1, graphics, textColour(4)), 0);
    compose(false);
    EXPECT_EQ(wrongCellPixels(1, 1, graphics, graphics), 0);
}

TEST_F(Composition, Mode87ShowsTheGraphicsPlaneAlone) {
    locate(1, 1);
    writeText("hidden");
    // Keep switch 1 leaves the six characters in the text plane; with 0 the mode change would
    // clear them and the test could not tell that they are hidden.
    setScreenMode(87, 0, absent, absent, 1);
    fillBox(0, 0, 7, 15, 4);
    compose();
    const Rgb red = paletteColour(defaultGraphicsPalette, 4);
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x) wrong += !(at(x, y) == (x < 8 ? red : black));
    EXPECT_EQ(wrong, 0);
}

TEST_F(Composition, VisibleCursorIsAnUnderlineInTheLitPhase) {
    setCursorVisible(1);
    locate(2, 3);
    compose(true);
    EXPECT_TRUE(at(16, 16 + 15) == white);
    EXPECT_TRUE(at(16, 16 + 13) == black);
    compose(false);
    EXPECT_TRUE(at(16, 16 + 15) == black);
}

}  // namespace
}  // namespace tarvenox::testing

// SPDX-License-Identifier: MIT
// Boxes, fills, single corners, argument errors, clearing and screen modes.
#include <cmath>
#include <limits>

#include "platform/screen/glyphs.h"
#include "support/screen_fixture.h"

namespace tarvenox::testing {
namespace {

using Drawing = ScreenTest;

// Draws boxes and fills and then reads page 0 of the model directly, so no composed frame is
// involved. countColour and expectOnlyRectangle scan the whole page, which catches stray pixels as
// well as missing ones. The argument tests pass captureless lambdas to errorOf and compare the
// model with copies taken beforehand. The Mode87 fixture freezes a word in the text plane first;
// its tests then check that later text is painted into the graphics plane and recorded in
// drawnText.
int countColour(int colour) {
    int n = 0;
    for (auto p : screenModel().pages[0]) n += p == colour;
    return n;
}

// Every pixel inside [left..right] x [top..bottom] is colour, none outside.
void expectOnlyRectangle(int left, int top, int right, int bottom, int colour) {
    int wrong = 0;
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x) {
            const bool inside = x >= left && x <= right && y >= top && y <= bottom;
            // The two conditions must agree for a pixel to be right: a gap inside and a dot
            // outside both count as wrong.
            wrong += (screenModel().pages[0][y * screenWidth + x] == colour) != inside;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Drawing, DashedVerticalLineStartsItsPatternAtTheFirstCorner) {
    // Equal x corners reduce the box to a line. The style is read from its highest bit, so 0xF0F0
    // gives four dots on and four off; the cast keeps the bits, though the value turns negative.
    drawBox(150, 181, 150, 350, 7, static_cast<std::int16_t>(0xF0F0));
    int wrong = 0;
    // Row 181 has offset 0 and is lit, row 185 has offset 4 and is dark; row 350 has offset 169,
    // and 169 % 8 = 1 lights it again.
    for (int y = 181; y <= 350; ++y) wrong += (pixel(150, y) == 7) != ((y - 181) % 8 < 4);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pixel(150, 350), 7);  // the single-dot line takes the first bit
    EXPECT_EQ(pixel(150, 181), 7);
    int set = 0;
    for (int y = 181; y <= 350; ++y) set += pixel(150, y) == 7;
    EXPECT_EQ(countColour(7), set + (pixel(150, 350) == 7 && (350 - 181) % 8 >= 4));
}

TEST_F(Drawing, HorizontalRuleOf611Pixels) {
    drawBox(15, 55, 625, 55, 15, -1);
    expectOnlyRectangle(15, 55, 625, 55, 15);
    EXPECT_EQ(countColour(15), 611);
}

TEST_F(Drawing, OutlineCoversFourSides) {
    drawBox(10, 20, 30, 40, 2, -1);
    // Each horizontal side has 30 - 10 + 1 = 21 dots; the vertical ones add only 19 each, since
    // the corners are already counted.
    EXPECT_EQ(countColour(2), 2 * 21 + 2 * 19);
    EXPECT_EQ(pixel(10, 30), 2);
    EXPECT_EQ(pixel(30, 30), 2);
    EXPECT_EQ(pixel(20, 20), 2);
    EXPECT_EQ(pixel(20, 40), 2);
    EXPECT_EQ(pixel(20, 30), 0);
}

TEST_F(Drawing, SolidOutlineCutByTheScreenKeepsOnlyItsVisibleDots) {
    drawBox(-5, 10, 700, 20, 4, -1);  // both side lines off the screen
    // Clipping must not move the missing sides to the screen's edge: only the two horizontal lines
    // remain, 640 dots each.
    EXPECT_EQ(countColour(4), 2 * 640);
    EXPECT_EQ(pixel(0, 10), 4);
    EXPECT_EQ(pixel(639, 20), 4);
    drawBox(700, 500, 600, 390, 5, -1);  // corners reversed, cut right and below
    // The left side shows 10 dots (y = 390..399), the top side 40 (x = 600..639), and the corner
    // (600, 390) belongs to both.
    EXPECT_EQ(countColour(5), 40 + 10 - 1);
    EXPECT_EQ(pixel(600, 399), 5);
    EXPECT_EQ(pixel(639, 390), 5);
}

TEST_F(Drawing, LineCutAtItsSecondEndStartsItsPatternAtTheCut) {
    // (630..700, 10): the visible piece 630..639 runs from 639 back.
    drawBox(630, 10, 700, 10, 3, static_cast<std::int16_t>(0xF000));
    // (x = 630 is also the single-dot side line.)
    for (int x = 630; x <= 639; ++x) EXPECT_EQ(pixel(x, 10), x >= 636 || x == 630 ? 3 : 0) << x;
    // Cut at the first end: the pattern starts at the window's edge.
    clearScreen();
    // The visible piece is 0..20. The style's four set bits light 0..3 and, 16 dots on, 16..19
    // again; x = 20 is lit as the single dot of the right side.
    drawBox(-20, 10, 20, 10, 3, static_cast<std::int16_t>(0xF000));
    for (int x = 0; x <= 20; ++x) EXPECT_EQ(pixel(x, 10), x < 4 || x >= 16 ? 3 : 0) << x;
}

TEST_F(Drawing, LineRunsFromItsFirstEndWhicheverWayItPoints) {
    // (20 -> 10, 10): the dots 20, 19, 18, 17 take the style's first bits;
    // x = 10 and 20 are also the single-dot side lines.
    drawBox(20, 10, 10, 10, 3, static_cast<std::int16_t>(0xF000));
    for (int x = 10; x <= 20; ++x) EXPECT_EQ(pixel(x, 10), x >= 17 || x == 10 ? 3 : 0) << x;
}

TEST_F(Drawing, BoxWhollyOutsideDrawsNothing) {
    drawBox(700, 10, 800, 50, 3, -1);
    fillBox(-50, -50, -1, -1, 3);
    fillBox(0, 400, 639, 500, 3);
    EXPECT_EQ(countColour(3), 0);
}

TEST_F(Drawing, FillsWithCornersInEitherOrderAndClipsToTheScreen) {
    // The last case has the extreme 16-bit values: y from 390 to -32768 sorts to -32768..390 and
    // clips to 0..390, x from 600 to 32767 clips to 600..639.
    struct Case {
        int x1, y1, x2, y2;
        int left, top, right, bottom;
    } cases[] = {
        {101, 250, 155, 270, 101, 250, 155, 270},
        {155, 270, 101, 250, 101, 250, 155, 270},
        {155, 250, 101, 270, 101, 250, 155, 270},
        {-10, -20, 700, 500, 0, 0, 639, 399},
        {600, 390, 32767, -32768, 600, 0, 639, 390},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2);
        clearScreen();
        fillBox(c.x1, c.y1, c.x2, c.y2, 9);
        expectOnlyRectangle(c.left, c.top, c.right, c.bottom, 9);
    }
}

// Whole-row fills and clears leave blocks that already have the colour as
// they are: single stray pixels at the edges of those blocks, and in the
// short last one, must still be painted over.
TEST_F(Drawing, WholeRowFillsAndClearsReachEveryStrayPixel) {
    // 4095 and 4096 lie on the two sides of a boundary between blocks of 4096 pixels. The page's
    // 640 * 400 = 256000 pixels make 62 such blocks and a short one of 2048, which holds the last
    // stray.
    const int strays[] = {0, 4095, 4096, 8191, 100 * screenWidth + 7, screenWidth * screenHeight - 1};
    for (int colour : {0, 9}) {
        SCOPED_TRACE(colour);
        fillBox(0, 0, 639, 399, colour);
        // Written straight into the page, past the drawing calls, so the next fill can learn of
        // the stray only from the pixels.
        for (int at : strays) model().pages[0][at] = static_cast<std::uint8_t>(colour == 0 ? 5 : 0);
        fillBox(0, 0, 639, 399, colour);
        expectOnlyRectangle(0, 0, 639, 399, colour);
    }
    // Rows from the middle of a block on (row 7 starts at 4480), over a
    // plane already of that colour but for strays.
    clearScreen();
    fillBox(0, 7, 639, 399, 4);
    const int inRows[] = {7 * screenWidth, 8191, 8192, screenWidth * screenHeight - 1};
    for (int at : inRows) model().pages[0][at] = 3;
    fillBox(-5, 7, 900, 399, 4);
    expectOnlyRectangle(0, 7, 639, 399, 4);
    for (int at : strays) model().pages[0][at] = 6;
    clearScreen();
    EXPECT_EQ(countColour(0), screenWidth * screenHeight);
}

TEST_F(Drawing, SingleCornersRoundToNearestEven) {
    // Ties go to the even neighbour: 211.5 and 212.5 both give 212, where rounding halves up would
    // give 213 for the second.
    struct Case {
        float right;
        int expected;
    } cases[] = {{211.5f, 212}, {212.5f, 212}, {101.4f, 101}, {155.5f, 156}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right);
        clearScreen();
        fillBox(101, 250, singleFromFloat(c.right), singleFromFloat(270.0f), 2);
        expectOnlyRectangle(101, 250, c.expected, 270, 2);
    }
    clearScreen();
    drawBox(101, 250, singleFromFloat(211.5f), singleFromFloat(250.0f), 2, -1);
    expectOnlyRectangle(101, 250, 212, 250, 2);
}

TEST_F(Drawing, ArgumentErrorsAreRaisedBeforeAnythingChanges) {
    locate(3, 4);
    setColor(5);
    writeText("A");
    fillBox(0, 100, 639, 120, 6);
    // Copied before the first failure. No case may change the model, so the same copies serve the
    // whole list.
    const auto version = model().version;
    const auto page = model().pages[0];
    const auto text = model().text;

    const float huge = 32767.5f, nan = std::numeric_limits<float>::quiet_NaN();
    // Error 5 stands for an argument that is not accepted, 6 for a corner that does not round into
    // 16 bits. 32767.5 is a tie that goes to the even 32768 and fails. 0xC7000081 is
    // -32768.50390625, the next float below -32768.5, and rounds to -32769. With corner 40000 and
    // colour 99 both wrong, error 6 shows that the corner is checked first.
    struct Case {
        const char* name;
        int error;
        void (*operation)();
    } cases[] = {
        {"foreground 32", 5, [] { setColor(32); }},
        {"background 16", 5, [] { setColor(7, 16); }},
        {"a third argument", 5, [] { setColor(7, 0, 0); }},
        {"row 26", 5, [] { locate(26, 1); }},
        {"row 0", 5, [] { locate(0, absent); }},
        {"column 81", 5, [] { locate(1, 81); }},
        {"column 0", 5, [] { locate(absent, 0); }},
        {"mode 89", 5, [] { setScreenMode(89, absent, absent, absent, absent); }},
        {"mode -1", 5, [] { setScreenMode(-1, absent, absent, absent, absent); }},
        {"colour-code range 4", 5, [] { setScreenMode(88, 4, absent, absent, 1); }},
        {"active page 2", 5, [] { setScreenMode(88, 3, 2, absent, 1); }},
        {"display page 2", 5, [] { setScreenMode(88, 3, absent, 2, 1); }},
        {"keep switch 2", 5, [] { setScreenMode(87, 0, absent, absent, 2); }},
        {"cursor 2", 5, [] { setCursorVisible(2); }},
        {"box colour 16", 5, [] { drawBox(0, 0, 10, 10, 16, -1); }},
        {"fill colour 16", 5, [] { fillBox(0, 0, 10, 10, 16); }},
        {"single box colour 16", 5, [] { drawBox(0, 0, singleFromFloat(1.0f), singleFromFloat(1.0f), 16, -1); }},
        {"32767.5", 6, [] { fillBox(0, 0, singleFromFloat(32767.5f), singleFromFloat(1.0f), 2); }},
        {"-32769", 6, [] { fillBox(0, 0, singleFromFloat(1.0f), singleFromFloat(-32769.0f), 2); }},
        {"infinity", 6,
         [] { drawBox(0, 0, singleFromFloat(std::numeric_limits<float>::infinity()), singleFromFloat(1.0f), 2, -1); }},
        {"NaN", 6, [] { drawBox(0, 0, singleFromFloat(1.0f), singleFromFloat(std::nanf("")), 2, -1); }},
        {"negative NaN", 6, [] { fillBox(0, 0, singleFromBits(0xFFC00000u), singleFromFloat(1.0f), 2); }},
        {"just below -32768.5", 6, [] { fillBox(0, 0, singleFromBits(0xC7000081u), singleFromFloat(1.0f), 2); }},
        {"minus infinity", 6, [] { fillBox(0, 0, singleFromBits(0xFF800000u), singleFromFloat(1.0f), 2); }},
        {"corner overflow before bad colour", 6,
         [] { fillBox(0, 0, singleFromFloat(40000.0f), singleFromFloat(1.0f), 99); }},
    };
    (void)huge;
    (void)nan;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.operation), c.error);
        EXPECT_EQ(model().version, version);
        EXPECT_TRUE(model().pages[0] == page);
        EXPECT_TRUE(model().text == text);
        expectCursor(3, 5);
        EXPECT_EQ(model().foreground, 5);
        EXPECT_EQ(model().mode, 88);
    }
}

// The failing place an error reports lies in the code that made the call.
[[gnu::noinline]] void badColour() {
    setColor(32);
    asm volatile("");  // no tail call: the return address stays in here
}
// noinline gives the caller an address range of its own; inlined into the test, the call would lie
// elsewhere and could not be compared with the caller's start.
[[gnu::noinline]] void badCorner() {
    fillBox(0, 0, singleFromFloat(1e9f), singleFromFloat(0.0f), 1);
    asm volatile("");
}
[[gnu::noinline]] void badRow() {
    locate(26, 1);
    asm volatile("");
}

// The callers are a few instructions long, also with the sanitizers: the
// inlined entries check their arguments before anything else.
constexpr std::uint32_t callerLength = 64;

TEST_F(Drawing, ErrorsReportThePlaceOfTheProgramsCall) {
    for (void (*caller)() : {badColour, badCorner, badRow}) {
        // Stays 0 if nothing is raised, which fails the lower bound below.
        std::uint32_t place = 0;
        try {
            caller();
        } catch (const RaisedError& error) {
            place = error.place;
        }
        // failingPlace turns the caller's address into the 32-bit form in which the error reports
        // its place. The return address follows the call, so the place must be strictly greater
        // than the start.
        const std::uint32_t start = failingPlace(reinterpret_cast<const void*>(caller));
        EXPECT_GT(place, start);
        EXPECT_LT(place, start + callerLength);
    }
}

TEST_F(Drawing, OnlyTheLowEightBitsCountAndEdgesAreAccepted) {
    EXPECT_EQ(errorOf([] { locate(25, 80); }), 0);
    expectCursor(25, 80);
    // 256 + 2 has the low byte 2, so this is row 2, column 3. The range check must look at the low
    // byte alone, or 258 would raise error 5.
    EXPECT_EQ(errorOf([] { locate(256 + 2, 256 + 3); }), 0);
    expectCursor(2, 3);
    EXPECT_EQ(errorOf([] { setColor(256 + 31, 256 + 15); }), 0);
    EXPECT_EQ(model().foreground, 31);
    EXPECT_EQ(model().background, 15);
    EXPECT_EQ(errorOf([] { fillBox(0, 0, 0, 0, 256 + 4); }), 0);
    EXPECT_EQ(pixel(0, 0), 4);
    // Both corners just fit: -32768.5 is a tie that goes to the even -32768, and 32767.4 rounds
    // down to 32767.
    EXPECT_EQ(errorOf([] { fillBox(0, 0, singleFromFloat(-32768.5f), singleFromFloat(32767.4f), 4); }), 0);
    EXPECT_EQ(errorOf([] { setScreenMode(256 + 88, 3, 1, 0, 256 + 1); }), 0);
    EXPECT_EQ(errorOf([] { setCursorVisible(256); }), 0);
}

TEST_F(Drawing, AbsentRowOrColumnKeepsTheCurrentOne) {
    locate(7, 9);
    locate(absent, 20);
    expectCursor(7, 20);
    locate(12, absent);
    expectCursor(12, 20);
}

TEST_F(Drawing, ClearScreenEmptiesBothPlanesAndHomesTheCursor) {
    setColor(3, 6);
    locate(10, 10);
    printText("title");
    fillBox(0, 0, 639, 399, 7);
    clearScreen();
    EXPECT_EQ(countColour(0), screenWidth * screenHeight);
    int wrong = 0;
    // Blank cells have the fixed colour 7 without reversal, not the 3 on 6 that was set before the
    // clear.
    for (const auto& row : model().text)
        for (const auto& c : row)
            wrong += c.character != ' ' || c.colour != 7 || c.blink || c.reverse || c.half != CellHalf::single;
    EXPECT_EQ(wrong, 0);
    expectCursor(1, 1);
}

// A clear needs both a change of mode and a keep switch of 0. The calls build on one another: the
// first stays in mode 88, the second leaves it with keep 1, and only the third, back from 87,
// meets both conditions.
TEST_F(Drawing, KeepSwitchZeroClearsOnlyOnAModeChange) {
    locate(4, 4);
    writeText("A");
    fillBox(0, 0, 5, 5, 2);
    setScreenMode(88, 3, absent, absent, 0);  // same mode: nothing cleared
    EXPECT_EQ(cell(4, 4).character, 'A');
    EXPECT_EQ(pixel(0, 0), 2);
    setScreenMode(87, 0, absent, absent, 1);  // keep 1: nothing cleared
    EXPECT_EQ(cell(4, 4).character, 'A');
    EXPECT_EQ(pixel(0, 0), 2);
    expectCursor(4, 5);
    setScreenMode(88, 3, absent, absent, absent);  // absent keep means 0
    EXPECT_EQ(cell(4, 4).character, ' ');
    EXPECT_EQ(pixel(0, 0), 0);
    expectCursor(1, 1);
}

// Mode 87: text is painted into the graphics plane.
class Mode87 : public ScreenTest {
protected:
    // The order matters: the word must be written while text still goes to the text plane, and
    // keep switch 1 must carry it through the change. The final clear then empties the graphics
    // plane and homes the cursor but leaves the word.
    void SetUp() override {
        ScreenTest::SetUp();
        locate(1, 1);
        writeText("frozen");
        setScreenMode(87, 0, absent, absent, 1);
        clearScreen();
    }
    // The block of a cell matches the glyph in foreground on background.
    static int wrongBlockPixels(int row, int column, std::uint16_t code, bool rightHalf, int fg, int bg) {
        const Glyph g = glyphFor(code);
        int wrong = 0;
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x) {
                // The caller names the half, because the text plane that tells it in mode 88 is
                // frozen here.
                const unsigned dots = rightHalf ? (g.rows[y] & 0xFF) : (g.rows[y] >> 8);
                const int expected = (dots & (0x80u >> x)) ? fg : bg;
                wrong += pixel((column - 1) * cellWidth + x, (row - 1) * cellHeight + y) != expected;
            }
        return wrong;
    }
};

TEST_F(Mode87, TextPlaneIsFrozenAndTheRecordKeepsWhatWasDrawn) {
    setColor(7);
    locate(2, 3);
    writeText("A\x89\xf1");
    EXPECT_EQ(rowText(1, 1, 6), "frozen");
    EXPECT_EQ(cell(2, 3).character, ' ');
    EXPECT_EQ(model().drawnText[1][2].character, 'A');
    EXPECT_EQ(model().drawnText[1][2].colour, 7);
    EXPECT_EQ(model().drawnText[1][3].character, 0x89f1);
    EXPECT_EQ(wrongBlockPixels(2, 3, 'A', false, 7, 0), 0);
    EXPECT_EQ(wrongBlockPixels(2, 4, 0x89f1, false, 7, 0), 0);
    EXPECT_EQ(wrongBlockPixels(2, 5, 0x89f1, true, 7, 0), 0);
    expectCursor(2, 6);
}

TEST_F(Mode87, TitlePairPaintsBlackCharactersOnLightGreyBlocks) {
    // In this mode the pair is painted as given: 0 on 7 keeps foreground 0 and is not turned into
    // a reversed cell of colour 7.
    setColor(0, 7);
    locate(1, 1);
    writeText("TAR");
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(wrongBlockPixels(1, c, "TAR"[c - 1], false, 0, 7), 0);
    EXPECT_EQ(model().drawnText[0][0].colour, 0);
    EXPECT_FALSE(model().drawnText[0][0].reverse);
}

TEST_F(Mode87, ColourZeroTextOverLightGreyLeavesBlackBlocks) {
    fillBox(0, 0, 639, 47, 7);
    setColor(0);
    locate(2, 5);
    writeText("abc");
    // Three characters from column 5 cover x = 32..55, and row 2 covers y = 16..31. ASSERT ends
    // the test at the first wrong pixel instead of reporting up to 384.
    for (int y = 16; y < 32; ++y)
        for (int x = 32; x < 56; ++x) ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(pixel(31, 16), 7);
    EXPECT_EQ(pixel(56, 16), 7);
}

TEST_F(Mode87, ScrollingMovesThePixelsUpOneRow) {
    setColor(7);
    fillBox(0, 16, 639, 31, 4);  // row 2
    fillBox(0, 384, 639, 399, 5);  // row 25
    locate(25, 1);
    writeText("Z");
    lineEnd();
    // One row is 16 pixels: y = 16 moves to 0 and 384 to 368, and the freed last row is 0. x = 100
    // keeps clear of the "Z", which covers x = 0..7.
    EXPECT_EQ(pixel(100, 0), 4);
    EXPECT_EQ(pixel(100, 368), 5);
    EXPECT_EQ(pixel(100, 390), 0);
    EXPECT_EQ(model().drawnText[23][0].character, 'Z');
    EXPECT_EQ(model().drawnText[24][0].character, ' ');
    EXPECT_EQ(rowText(1, 1, 6), "frozen");
}

TEST_F(Mode87, HalfLeftBehindIsRepaintedAsASpaceInItsOwnColours) {
    setColor(0, 7);
    locate(3, 10);
    writeText("\x89\xf1");
    // The new colours differ from the old pair, so a space repainted in the current ones would be
    // noticed: column 10 must become a solid block of 7.
    setColor(7);
    locate(3, 11);
    writeText("A");
    EXPECT_EQ(model().drawnText[2][9].character, ' ');
    EXPECT_EQ(wrongBlockPixels(3, 10, ' ', false, 0, 7), 0);
    EXPECT_EQ(wrongBlockPixels(3, 11, 'A', false, 7, 0), 0);
}

TEST_F(Mode87, ClearScreenLeavesTheTextPlane) {
    setColor(7);
    writeText("x");
    fillBox(0, 0, 639, 399, 3);
    clearScreen();
    EXPECT_EQ(countColour(0), screenWidth * screenHeight);
    EXPECT_EQ(model().drawnText[0][0].character, ' ');
    EXPECT_EQ(rowText(1, 1, 6), "frozen");
}

}  // namespace
}  // namespace tarvenox::testing

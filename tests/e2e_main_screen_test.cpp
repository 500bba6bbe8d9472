// SPDX-License-Identifier: MIT
// The main screen as the real program leaves it in its captures, headless,
// with the keys from a pipe.
#include <gtest/gtest.h>

#include "app/main_screen_texts.h"
#include "platform/arith/processor.h"
#include "support/capture_reader.h"
#include "platform/screen/compose.h"
#include "platform/text/shift_jis.h"
#include "platform/text/program_texts.h"

namespace {

using namespace tarvenox;

// Captures are numbered upwards from 0001 within their folder, so each test passes a fresh
// TempFolder and can then name its screens by number.
std::vector<std::string> environmentFor(const e2e::TempFolder& captures) {
    return {"TARVENOX_DISPLAY=none", "TARVENOX_CAPTURE=" + captures.path()};
}

// Row and column count from 1. The text is Shift-JIS, so its size in bytes is also its width in
// columns.
struct PlacedText {
    int row, column;
    std::string_view text;
    char colour;  // the cells' text colour digit
    char flag;    // '.' plain, 'r' reversed
};

// Cells that no entry covers are expected to be blank, plain and in colour 7.
const PlacedText mainScreenTexts[] = {
    {1, 24, titleText, '6', 'r'},       {1, 60, nameLineText, '7', '.'},
    {3, 7, operationHeading, '6', '.'}, {3, 29, passCountHeading, '7', '.'},
    {3, 40, timeHeading, '7', '.'},     {3, 50, referenceHeading, '7', '.'},
    {3, 60, resultHeading, '6', '.'},   {6, 4, sineTestName, '7', '.'},
    {8, 4, squareRootTestName, '7', '.'}, {24, 7, startKeyLegend, '6', '.'},
    {24, 55, hasX87 ? creditLine : creditLineSoftware, '7', '.'},  // the unit in use without NO87
};

// In Shift-JIS every byte is one column, so a row turned back into
// Shift-JIS can be cut by columns.
std::string rowColumns(const e2e::CaptureDump& dump, int row) { return utf8ToShiftJis(dump.text[row - 1]); }

// Builds all 25 rows of 80 cells and compares them whole, so a stray character outside the listed
// texts fails too.
void expectMainScreen(const e2e::CaptureDump& dump) {
    // A failed ASSERT returns from this helper only; the calling test goes on with its next check.
    ASSERT_TRUE(dump.read);
    // The /8 option would give 87 here.
    EXPECT_EQ(dump.mode, 88);
    EXPECT_FALSE(dump.cursorVisible);
    EXPECT_EQ(dump.cursorRow, 25);  // the credit line ends in column 80; its line end does not scroll
    EXPECT_EQ(dump.cursorColumn, 1);

    std::vector<std::string> expected(25, std::string(80, ' '));
    std::vector<std::string> colours(25, std::string(80, '7'));
    std::vector<std::string> flags(25, std::string(80, '.'));
    for (const PlacedText& t : mainScreenTexts) {
        // As many bytes go in as come out, so the row stays 80 long: the title at column 24 starts
        // at index 23.
        expected[t.row - 1].replace(t.column - 1, t.text.size(), t.text);
        // The first size is the number of cells replaced, the second how often the colour digit is
        // repeated.
        colours[t.row - 1].replace(t.column - 1, t.text.size(), t.text.size(), t.colour);
        flags[t.row - 1].replace(t.column - 1, t.text.size(), t.text.size(), t.flag);
    }
    for (int row = 1; row <= 25; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(rowColumns(dump, row), expected[row - 1]);
        EXPECT_EQ(dump.colour[row - 1], colours[row - 1]);
        EXPECT_EQ(dump.flags[row - 1], flags[row - 1]);
    }
}

// Puts red at bit 16, green at bit 8 and blue at bit 0, the form in which frame.at() is compared.
std::uint32_t graphicsColour(int colour) {
    Rgb rgb = paletteColour(defaultGraphicsPalette, colour);
    return (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.blue;
}

void expectTableGraphics(const e2e::Frame& frame) {
    ASSERT_TRUE(frame.ok());
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 400);
    // Pixels under empty text cells only, so the graphics show through.
    struct Pixel {
        int x, y, colour;
    };
    // A cell is 8 by 16 pixels, so (300, 130) lies in row 9, which has no text. Neighbouring
    // samples pin the edges: at y = 100, x = 14 is outside, 15 is frame; at y = 26, x = 16 is
    // already background.
    const Pixel pixels[] = {
        {15, 100, 11},  {625, 100, 11}, {100, 25, 11},  {100, 150, 11},  // frame
        {100, 55, 11},  {500, 55, 11},                                   // rule under the headings
        {215, 100, 11}, {300, 130, 11}, {385, 140, 11}, {450, 140, 11},  // column cells
        {16, 26, 8},    {260, 120, 8},  {624, 149, 8},  {214, 100, 8},   // table background
        {5, 200, 0},    {14, 100, 0},   {626, 100, 0},  {100, 151, 0},   // outside
        {639, 399, 0},  {320, 24, 0},
    };
    for (const Pixel& p : pixels) {
        SCOPED_TRACE("x=" + std::to_string(p.x) + " y=" + std::to_string(p.y));
        EXPECT_EQ(frame.at(p.x, p.y), graphicsColour(p.colour));
    }
}

// Text, flags, cursor and pixels are checked, but not the colour digits, which may keep any value
// in blank cells.
void expectCleared(const e2e::CaptureDump& dump, const e2e::Frame& frame) {
    ASSERT_TRUE(dump.read);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(dump.text[row - 1], std::string(80, ' ')) << "row " << row;
        EXPECT_EQ(dump.flags[row - 1], std::string(80, '.')) << "row " << row;
    }
    EXPECT_EQ(dump.cursorRow, 1);
    EXPECT_EQ(dump.cursorColumn, 1);
    ASSERT_TRUE(frame.ok());
    // Counting first gives one failure with a total, where a check per pixel could print 256000
    // for a 640 by 400 frame.
    int lit = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) lit += frame.at(x, y) != 0;
    EXPECT_EQ(lit, 0);
}

TEST(E2eMainScreen, EscapeShowsTheMainScreenThenClearsAndEnds) {
    e2e::TempFolder captures;
    e2e::Ended run = e2e::run(environmentFor(captures), "\x1b");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "");
    expectMainScreen(e2e::readCapture(captures, "0001"));
    expectTableGraphics(e2e::readFrame(captures, "0001"));
    expectCleared(e2e::readCapture(captures, "0002"), e2e::readFrame(captures, "0002"));
    EXPECT_FALSE(captures.has("0003.json"));
}

// NO87 names the software unit on every machine.
TEST(E2eMainScreen, No87CreditLineNamesTheSoftwareUnit) {
    e2e::TempFolder captures;
    std::vector<std::string> environment = environmentFor(captures);
    // A single blank is enough to select the software unit.
    environment.push_back("NO87= ");
    e2e::Ended run = e2e::run(environment, "\x1b");
    EXPECT_EQ(run.exitCode, 0);
    e2e::CaptureDump dump = e2e::readCapture(captures, "0001");
    ASSERT_TRUE(dump.read);
    // Index 54 is column 55; comparing the rest of the row also proves that nothing follows the
    // credit line.
    EXPECT_EQ(rowColumns(dump, 24).substr(54), std::string(creditLineSoftware));
}

// The explicit length of 10 keeps the NUL in the string. Without it the input would stop after six
// bytes and lose its Escape.
TEST(E2eMainScreen, OtherKeysChangeNothing) {
    e2e::TempFolder captures;
    // Letters, Ctrl+C, a double-byte character, an editing key's two bytes, Return's LF cousin.
    e2e::Ended run = e2e::run(environmentFor(captures), std::string("aZ \x03\x8c\x8b\x00\x48\n\x1b", 10));
    EXPECT_EQ(run.exitCode, 0);
    expectMainScreen(e2e::readCapture(captures, "0001"));
    // Input that merely runs out leaves only 0001, so this capture shows that the final Escape was
    // still read as a key.
    EXPECT_TRUE(captures.has("0002.json"));
    EXPECT_FALSE(captures.has("0003.json"));
}

TEST(E2eMainScreen, KeysAfterEscapeAreNotRead) {
    e2e::TempFolder captures;
    e2e::Ended run = e2e::run(environmentFor(captures), "\x1b\r");
    EXPECT_EQ(run.exitCode, 0);
    // Had the Return been read as well, its run would have added captures beyond the cleared
    // screen in 0002.
    EXPECT_FALSE(captures.has("0003.json"));
}

TEST(E2eMainScreen, ReturnAfterARunDrawsTheMainScreenAgainFromScratch) {
    e2e::TempFolder captures;
    e2e::Ended run = e2e::run(environmentFor(captures), "\r\r\x1b");
    EXPECT_EQ(run.exitCode, 0);
    // 0001 main screen, 0002 result screen, 0003 main screen, 0004 cleared.
    ASSERT_TRUE(captures.has("0004.json"));
    // Guards the comparisons below: the first Return must really have left the main screen.
    EXPECT_NE(e2e::readFile(captures.file("0002.json")), e2e::readFile(captures.file("0001.json")));
    expectMainScreen(e2e::readCapture(captures, "0003"));
    // Identical bytes mean identical pixels, so no graphics from the result screen remain.
    EXPECT_EQ(e2e::readFile(captures.file("0003.png")), e2e::readFile(captures.file("0001.png")));
    EXPECT_FALSE(captures.has("0005.json"));
}

}  // namespace

// SPDX-License-Identifier: MIT
// The rule by which a cell's 8 x 16 pixels and its text become one terminal
// cell, as a table of small pixel blocks; and the bytes that redraw only what
// changed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/screen/compose.h"
#include "platform/terminal/terminal_cells.h"
#include "platform/terminal/terminal_detection.h"
#include "platform/terminal/terminal_frame.h"
#include "platform/terminal/terminal_palette.h"

namespace tarvenox {
namespace {

// Cell under test: row 4, column 10 (0-based), away from the screen's edge.
constexpr int testRow = 4, testColumn = 10;
constexpr int x0 = testColumn * cellWidth, y0 = testRow * cellHeight;

std::unique_ptr<ScreenModel> blankModel() {
    auto model = std::make_unique<ScreenModel>();
    model->mode = 88;
    return model;
}

void fill(ScreenModel& m, int left, int top, int right, int bottom, std::uint8_t colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) m.pages[0][y * screenWidth + x] = colour;
}

void text(ScreenModel& m, std::uint16_t character, std::uint8_t colour, bool reverse = false) {
    TextCell& cell = m.text[testRow][testColumn];
    cell.character = character;
    cell.colour = colour;
    cell.reverse = reverse;
}

Rgb graphics(int colour) { return paletteColour(defaultGraphicsPalette, colour); }

struct Expected {
    const char* character;
    Rgb foreground;
    Rgb background;
    bool reverse = false;
};

struct BlockCase {
    const char* name;
    std::function<void(ScreenModel&)> draw;
    Expected expected;
    ColourDepth depth = ColourDepth::direct;
};

class TerminalCellRule : public ::testing::TestWithParam<BlockCase> {};

std::string hex(Rgb c) {
    char s[16];
    std::snprintf(s, sizeof s, "%02x%02x%02x", c.red, c.green, c.blue);
    return s;
}

TEST_P(TerminalCellRule, GivesTheCell) {
    const BlockCase& c = GetParam();
    auto model = blankModel();
    c.draw(*model);
    CellRenderer renderer(TerminalStyle{c.depth, true});
    renderer.usePalette(model->palette);
    const TerminalCell cell = renderer.cellAt(*model, testRow, testColumn);
    EXPECT_STREQ(cell.character, c.expected.character);
    // A cell of one colour shows only its background.
    if (std::strcmp(c.expected.character, " ") != 0) {
        EXPECT_EQ(hex(cell.foreground), hex(c.expected.foreground));
    }
    EXPECT_EQ(hex(cell.background), hex(c.expected.background));
    EXPECT_EQ(cell.reverse, c.expected.reverse);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, TerminalCellRule,
    ::testing::Values(
        BlockCase{"one_pixel_line_top_half", [](ScreenModel& m) { fill(m, 0, y0 + 3, 639, y0 + 3, 11); },
                  {"▀", graphics(11), graphics(0)}},
        BlockCase{"one_pixel_line_bottom_half", [](ScreenModel& m) { fill(m, 0, y0 + 12, 639, y0 + 12, 13); },
                  {"▄", graphics(13), graphics(0)}},
        // The table's top edge: a frame line above the grey fill; the line
        // wins over the larger fill.
        BlockCase{"frame_line_over_fill",
                  [](ScreenModel& m) {
                      fill(m, 0, y0 + 9, 639, 399, 8);
                      fill(m, 0, y0 + 9, 639, y0 + 9, 11);
                  },
                  {"▄", graphics(11), graphics(0)}},
        BlockCase{"vertical_grid_line_in_the_table",
                  [](ScreenModel& m) {
                      fill(m, 0, 0, 639, 399, 8);
                      fill(m, x0 + 7, 0, x0 + 7, 399, 11);
                  },
                  {"▐", graphics(11), graphics(8)}},
        BlockCase{"dashed_vertical_line",
                  [](ScreenModel& m) {
                      for (int y = 0; y < 400; y += 8) fill(m, x0 + 1, y, x0 + 1, y + 3, 10);
                  },
                  {"▌", graphics(10), graphics(0)}},
        BlockCase{"frame_corner",
                  [](ScreenModel& m) {
                      fill(m, x0 + 7, y0 + 9, 639, y0 + 9, 11);
                      fill(m, x0 + 7, y0 + 9, x0 + 7, 399, 11);
                  },
                  {"▗", graphics(11), graphics(0)}},
        BlockCase{"half_filled_left", [](ScreenModel& m) { fill(m, x0, 0, x0 + 3, 399, 2); },
                  {"▌", graphics(2), graphics(0)}},
        BlockCase{"bar_edge_falls_on_the_nearer_half",
                  [](ScreenModel& m) { fill(m, 0, y0 + 10, 639, y0 + 30, 5); },
                  {"▄", graphics(5), graphics(0)}},
        BlockCase{"bar_edge_under_half_a_quadrant_shows_nothing",
                  [](ScreenModel& m) { fill(m, 0, y0 + 13, 639, y0 + 30, 5); },
                  {" ", graphics(0), graphics(0)}},
        // The shortest result bar: one pixel right of the graph's frame line
        // and five wide. The line keeps its quadrant in the cell to the left;
        // the bar pixels there count for the quadrant beside it, so the
        // bar shows where it reaches on.
        BlockCase{"narrow_bar_beside_a_frame_line_takes_the_next_quadrant",
                  [](ScreenModel& m) {
                      fill(m, x0 - 4, 0, x0 - 4, 399, 11);
                      fill(m, x0 - 3, y0, x0 + 1, y0 + 15, 2);
                  },
                  {"▌", graphics(2), graphics(0)}},
        BlockCase{"narrow_bar_beside_a_frame_line_lower_part",
                  [](ScreenModel& m) {
                      fill(m, x0 - 4, 0, x0 - 4, 399, 11);
                      fill(m, x0 - 3, y0 + 10, x0 + 1, y0 + 30, 2);
                  },
                  {"▖", graphics(2), graphics(0)}},
        // A fill that stops short of the cell takes nothing in it.
        BlockCase{"fill_within_the_line_quadrant_stays_there",
                  [](ScreenModel& m) {
                      fill(m, x0 - 4, 0, x0 - 4, 399, 11);
                      fill(m, x0 - 3, y0, x0 - 1, y0 + 15, 2);
                  },
                  {" ", graphics(0), graphics(0)}},
        // With sixteen colours the table's dark grey is not the screen's
        // black: the table's left edge stays.
        BlockCase{"table_edge_in_sixteen_colours", [](ScreenModel& m) { fill(m, x0 + 4, 0, 639, 399, 8); },
                  {"▐", graphics(8), graphics(0)}, ColourDepth::sixteen},
        BlockCase{"inside_a_bar", [](ScreenModel& m) { fill(m, 0, 0, 639, 399, 14); },
                  {" ", graphics(14), graphics(14)}},
        BlockCase{"text_over_a_bar",
                  [](ScreenModel& m) {
                      fill(m, 0, y0 + 2, 639, y0 + 15, 2);
                      text(m, 'A', 7);
                  },
                  {"A", textColour(7), graphics(2)}},
        BlockCase{"text_over_a_grid_line_keeps_the_table_grey",
                  [](ScreenModel& m) {
                      fill(m, 0, 0, 639, 399, 8);
                      fill(m, x0 + 7, 0, x0 + 7, 399, 11);
                      text(m, '5', 6);
                  },
                  {"5", textColour(6), graphics(8)}},
        BlockCase{"colour_0_text_leaves_the_graphics",
                  [](ScreenModel& m) {
                      fill(m, 0, y0 + 3, 639, y0 + 3, 11);
                      text(m, 'A', 0);
                  },
                  {"▀", graphics(11), graphics(0)}},
        BlockCase{"reversed_text", [](ScreenModel& m) { text(m, 'T', 6, true); },
                  {"T", textColour(6), graphics(0), true}},
        BlockCase{"reversed_space_is_a_block", [](ScreenModel& m) { text(m, ' ', 6, true); },
                  {" ", textColour(6), graphics(0), true}},
        BlockCase{"yen_sign", [](ScreenModel& m) { text(m, 0x5C, 7); }, {"¥", textColour(7), graphics(0)}}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST(TerminalCellRule, DoubleWidthCharacterCoversTwoCells) {
    auto model = blankModel();
    TextCell& left = model->text[testRow][testColumn];
    TextCell& right = model->text[testRow][testColumn + 1];
    left.character = right.character = 0x9094;  // 数
    left.half = CellHalf::left;
    right.half = CellHalf::right;
    left.colour = right.colour = 3;
    fill(*model, x0, y0, x0 + 15, y0 + 15, 8);
    CellRenderer renderer(TerminalStyle{});
    renderer.usePalette(model->palette);
    const TerminalCell l = renderer.cellAt(*model, testRow, testColumn);
    const TerminalCell r = renderer.cellAt(*model, testRow, testColumn + 1);
    EXPECT_STREQ(l.character, "数");
    EXPECT_TRUE(l.wide);
    EXPECT_STREQ(r.character, "");
    EXPECT_EQ(hex(l.background), hex(graphics(8)));
    EXPECT_EQ(hex(r.background), hex(graphics(8)));
}

TEST(TerminalCellRule, WithoutQuadrantsOnlyHalfBlocks) {
    auto model = blankModel();
    CellRenderer renderer(TerminalStyle{ColourDepth::direct, false});
    renderer.usePalette(model->palette);
    // A corner: one quadrant becomes its half.
    fill(*model, x0 + 7, y0 + 9, 639, y0 + 9, 11);
    fill(*model, x0 + 7, y0 + 9, x0 + 7, 399, 11);
    EXPECT_STREQ(renderer.cellAt(*model, testRow, testColumn).character, "▄");
    // Three quadrants of lines: drawn as the fourth in paper, colours swapped.
    fill(*model, 0, 0, 639, 399, 0);
    fill(*model, 0, y0 + 3, 639, y0 + 3, 11);
    fill(*model, x0 + 1, y0 + 8, x0 + 1, y0 + 15, 11);
    const TerminalCell cell = renderer.cellAt(*model, testRow, testColumn);
    EXPECT_STREQ(cell.character, "▄");
    EXPECT_EQ(hex(cell.foreground), hex(graphics(0)));
    EXPECT_EQ(hex(cell.background), hex(graphics(11)));
}

TEST(TerminalCellRule, WithoutColourLitPixelsAreDrawn) {
    auto model = blankModel();
    CellRenderer renderer(TerminalStyle{ColourDepth::none, true});
    renderer.usePalette(model->palette);
    // The table's dark grey is not lit, its frame is; a bar is solid.
    fill(*model, 0, 0, 639, 399, 8);
    fill(*model, x0 + 7, 0, x0 + 7, 399, 11);
    TerminalCell cell = renderer.cellAt(*model, testRow, testColumn);
    EXPECT_STREQ(cell.character, "▐");
    EXPECT_TRUE(cell.plain);
    fill(*model, 0, 0, 639, 399, 2);
    EXPECT_STREQ(renderer.cellAt(*model, testRow, testColumn).character, "█");
    // Colour 0 text is blank; reversed and blinking text keep their flags.
    fill(*model, 0, 0, 639, 399, 0);
    text(*model, 'A', 0);
    EXPECT_STREQ(renderer.cellAt(*model, testRow, testColumn).character, " ");
    text(*model, 'A', 2, true);
    model->text[testRow][testColumn].blink = true;
    cell = renderer.cellAt(*model, testRow, testColumn);
    EXPECT_STREQ(cell.character, "A");
    EXPECT_TRUE(cell.reverse);
    EXPECT_TRUE(cell.blink);
    EXPECT_TRUE(cell.plain);
}

TEST(TerminalCellRule, ModeEightySevenShowsTheDrawnCharacter) {
    auto model = blankModel();
    model->mode = 87;
    CellRenderer renderer(TerminalStyle{});
    renderer.usePalette(model->palette);
    TextCell& drawn = model->drawnText[testRow][testColumn];
    drawn.character = 'X';
    drawn.colour = 0;
    // Black glyph dots on a light-grey block (the title under "/8").
    fill(*model, x0, y0, x0 + 7, y0 + 15, 7);
    fill(*model, x0 + 2, y0 + 4, x0 + 2, y0 + 10, 0);
    TerminalCell cell = renderer.cellAt(*model, testRow, testColumn);
    EXPECT_STREQ(cell.character, "X");
    EXPECT_EQ(hex(cell.foreground), hex(graphics(0)));
    EXPECT_EQ(hex(cell.background), hex(graphics(7)));
    // Painted over since: the graphics show.
    fill(*model, x0, y0, x0 + 7, y0 + 15, 7);
    cell = renderer.cellAt(*model, testRow, testColumn);
    EXPECT_STREQ(cell.character, " ");
    EXPECT_EQ(hex(cell.background), hex(graphics(7)));
}

TEST(TerminalStyle, FromTheEnvironment) {
    EXPECT_EQ(terminalStyleFor("1", "truecolor", "xterm-256color").depth, ColourDepth::none);
    EXPECT_EQ(terminalStyleFor("", "truecolor", "xterm").depth, ColourDepth::direct);
    EXPECT_EQ(terminalStyleFor(nullptr, "24bit", "xterm").depth, ColourDepth::direct);
    EXPECT_EQ(terminalStyleFor(nullptr, nullptr, "xterm-256color").depth, ColourDepth::indexed256);
    // Without 256 colours: the bright colours where the terminal family has
    // them, else the eight.
    for (const char* term : {"xterm", "screen", "tmux", "rxvt-unicode", "putty", "xterm-16color", "st"})
        EXPECT_EQ(terminalStyleFor(nullptr, nullptr, term).depth, ColourDepth::sixteen) << term;
    for (const char* term : {"linux", "vt100", "cons25", "ansi", "someterm", "", "stx"})
        EXPECT_EQ(terminalStyleFor(nullptr, nullptr, term).depth, ColourDepth::eight) << term;
    EXPECT_EQ(terminalStyleFor(nullptr, nullptr, nullptr).depth, ColourDepth::eight);
    EXPECT_FALSE(terminalStyleFor(nullptr, nullptr, "linux").quadrants);
    EXPECT_TRUE(terminalStyleFor(nullptr, nullptr, "tmux-256color").quadrants);
}

TEST(TerminalStyle, NearestColours) {
    EXPECT_EQ(nearestIndexed256(Rgb{0, 0, 0}), 16);
    EXPECT_EQ(nearestIndexed256(Rgb{255, 255, 0}), 226);
    EXPECT_EQ(nearestIndexed256(Rgb{119, 119, 119}), 243);  // dark grey on the grey ramp
    EXPECT_EQ(nearestEight(Rgb{119, 119, 119}), 0);         // dark grey: black
    EXPECT_EQ(nearestEight(Rgb{204, 204, 204}), 7);
    EXPECT_EQ(nearestEight(Rgb{0, 170, 170}), 6);           // cyan: green and blue
    // The graphics palette in sixteen colours: every colour its own entry,
    // the level-15 colours and dark grey the bright ones.
    const std::uint8_t sixteen[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(nearestSixteen(graphics(c)), sixteen[c]) << "graphics colour " << c;
    EXPECT_EQ(nearestSixteen(textColour(6)), 11);  // text yellow is full yellow
}

// The bytes: only what changed, each cell placed explicitly.
TEST(TerminalFrameWriter, WritesOnlyChangedCells) {
    auto want = std::make_unique<TerminalGrid>();
    TerminalFrameWriter writer(ColourDepth::direct);
    std::string out;
    writer.update(*want, out);
    EXPECT_GT(out.size(), 2000u);  // the first picture is written whole
    out.clear();
    writer.update(*want, out);
    EXPECT_EQ(out, "");
    std::strcpy((*want)[5][9].character, "7");
    (*want)[5][9].foreground = Rgb{255, 255, 0};
    writer.update(*want, out);
    EXPECT_EQ(out, "\x1b[0;38;2;255;255;0;48;2;0;0;0m\x1b[6;10H7\x1b[0m");
}

TEST(TerminalFrameWriter, SixteenColoursUseTheBrightCodes) {
    auto want = std::make_unique<TerminalGrid>();
    TerminalFrameWriter writer(ColourDepth::sixteen);
    std::string out;
    writer.update(*want, out);
    out.clear();
    // Yellow text on the table's dark grey; brown on black.
    std::strcpy((*want)[2][3].character, "7");
    (*want)[2][3].foreground = textColour(6);
    (*want)[2][3].background = graphics(8);
    std::strcpy((*want)[2][4].character, "8");
    (*want)[2][4].foreground = graphics(6);
    writer.update(*want, out);
    EXPECT_EQ(out, "\x1b[0;93;100m\x1b[3;4H7\x1b[0;33;40m8\x1b[0m");
}

TEST(TerminalFrameWriter, DoubleWidthClearsBothCellsThenPlacesTheCharacter) {
    auto want = std::make_unique<TerminalGrid>();
    TerminalFrameWriter writer(ColourDepth::none);
    std::string out;
    for (auto& row : *want)
        for (auto& cell : row) cell.plain = true;
    writer.update(*want, out);
    out.clear();
    std::strcpy((*want)[0][3].character, "数");
    (*want)[0][3].wide = true;
    (*want)[0][4].character[0] = 0;
    std::strcpy((*want)[0][5].character, "a");
    writer.update(*want, out);
    EXPECT_EQ(out, "\x1b[0m\x1b[1;4H  \x1b[1;4H数\x1b[1;6Ha\x1b[0m");
}

}  // namespace
}  // namespace tarvenox

namespace tarvenox {
namespace {

TEST(TerminalFrameWriter, CellAfterANonAsciiCharacterIsWrittenAgain) {
    auto want = std::make_unique<TerminalGrid>();
    TerminalFrameWriter writer(ColourDepth::none);
    std::string out;
    for (auto& row : *want)
        for (auto& cell : row) cell.plain = true;
    std::strcpy((*want)[2][7].character, "b");
    writer.update(*want, out);
    out.clear();
    // A terminal may draw "▀" two cells wide: the unchanged "b" after it is
    // put back.
    std::strcpy((*want)[2][6].character, "▀");
    writer.update(*want, out);
    EXPECT_EQ(out, "\x1b[0m\x1b[3;7H▀\x1b[3;8Hb\x1b[0m");
}

}  // namespace
}  // namespace tarvenox

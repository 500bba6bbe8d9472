// SPDX-License-Identifier: MIT
// The text writer: cells, wrapping, the pending-wrap column, line ends,
// scrolling and half characters.
#include <memory>
#include <string>

#include "platform/machine/presenter.h"
#include "support/screen_fixture.h"

namespace tarvenox::testing {
namespace {

using TextWriter = ScreenTest;

// Drives the text writer through its calls and reads the screen model back: cells, cursor and
// version counter. Most tests place the cursor with locate, write, and check exact positions;
// column 81 stands for a full row whose wrap is still pending. Others compare whole runs: one
// output by two paths, a scripted run with and without a due presenter, and random writes followed
// by a scan of the 2000 cells for lone halves.
struct WrapCase {
    const char* name;
    int column;
    std::string text;
    int endRow, endColumn;
};

TEST_F(TextWriter, WrapsBeforeACharacterThatNoLongerFits) {
    // A wrap happens when the next character needs room, not when column 80 is filled. "ABC" from
    // 78 fills 78 to 80 and rests at 81; from 79 the C no longer fits, goes to row 2 column 1 and
    // leaves the cursor at column 2.
    const WrapCase cases[] = {
        {"single fills column 80 and waits", 78, "ABC", 1, 81},
        {"single wraps from the pending column", 79, "ABC", 2, 2},
        {"double fits into 79 and 80", 79, "\x89\xf1", 1, 81},
        {"double moves on from 80", 80, "\x89\xf1", 2, 3},
        {"double after the pending column", 80, "A\x89\xf1", 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        locate(1, c.column);
        writeText(c.text);
        expectCursor(c.endRow, c.endColumn);
    }
}

TEST_F(TextWriter, SingleWidthWrapPlacesCharactersInOrder) {
    locate(1, 79);
    writeText("ABC");
    EXPECT_EQ(rowText(1, 79, 80), "AB");
    EXPECT_EQ(cell(2, 1).character, 'C');
}

TEST_F(TextWriter, DoubleWidthMovedOnFromColumn80LeavesASpaceInTheCurrentColour) {
    locate(1, 80);
    setColor(7, 4);  // reversed red: the space shows
    writeText("\x89\xf1");
    EXPECT_EQ(cell(1, 80).character, ' ');
    EXPECT_TRUE(cell(1, 80).reverse);
    EXPECT_EQ(cell(1, 80).colour, 4);
    EXPECT_EQ(cell(2, 1).character, 0x89f1);
    EXPECT_EQ(cell(2, 1).half, CellHalf::left);
    // Both halves hold the full code 0x89f1; only the half field tells left from right.
    EXPECT_EQ(cell(2, 2).character, 0x89f1);
    EXPECT_EQ(cell(2, 2).half, CellHalf::right);
    EXPECT_TRUE(cell(2, 2).reverse);
}

TEST_F(TextWriter, CreditLineEndsInColumn80WithoutScrolling) {
    locate(1, 1);
    printText("top");
    locate(24, 55);
    // 26 characters from column 55 end exactly in column 80. The wrap stays pending, so the line
    // end makes the one move to row 25; wrapping at once would add a second move and scroll "top"
    // away.
    printText(std::string(26, 'x'));
    expectCursor(25, 1);
    EXPECT_EQ(rowText(24, 55, 80), std::string(26, 'x'));
    EXPECT_EQ(rowText(1, 1, 3), "top");
    EXPECT_EQ(rowText(25, 1, 80), std::string(80, ' '));
}

TEST_F(TextWriter, AxisLabelPutsItsFinalSpaceOnTheNextRow) {
    locate(12, 1);
    // The Z is a marker: an untouched cell also reads as a space, so only replacing the Z proves
    // that the label's last byte was written there.
    writeText("Z");
    // 68 single-width bytes (columns 10..77), a double-width character
    // (78, 79), ")" (80) and a final space: 72 bytes.
    const std::string label = std::string(68, 'a') + "\x95\x62" + ") ";
    ASSERT_EQ(label.size(), 72u);
    locate(11, 10);
    printText(label);
    EXPECT_EQ(cell(11, 78).character, 0x9562);
    EXPECT_EQ(cell(11, 80).character, ')');
    EXPECT_EQ(cell(12, 1).character, ' ');
    expectCursor(13, 1);
}

TEST_F(TextWriter, LineEndOnTheLastRowScrollsTheTextOnly) {
    locate(1, 1);
    printText("first");
    locate(2, 1);
    printText("second");
    locate(25, 1);
    writeText("last");
    fillBox(0, 0, 7, 15, 4);
    // A copy, taken after the box is drawn, so that the comparison after the scroll covers a page
    // with something on it.
    const auto pageBefore = model().pages[0];
    lineEnd();
    expectCursor(25, 1);
    EXPECT_EQ(rowText(1, 1, 6), "second");
    EXPECT_EQ(rowText(24, 1, 4), "last");
    EXPECT_EQ(rowText(25, 1, 80), std::string(80, ' '));
    EXPECT_TRUE(model().pages[0] == pageBefore);
}

TEST_F(TextWriter, WrapOnTheLastRowScrolls) {
    locate(25, 80);
    writeText("AB");
    expectCursor(25, 2);
    // A was written on row 25 and is found on row 24: the scroll comes between the two characters,
    // when B needs a new row.
    EXPECT_EQ(cell(24, 80).character, 'A');
    EXPECT_EQ(cell(25, 1).character, 'B');
}

TEST_F(TextWriter, LineEndFromThePendingColumnAdvancesOneRow) {
    locate(3, 80);
    writeText("A");
    expectCursor(3, 81);
    // The line end uses up the pending wrap. Doing both would land on row 5.
    lineEnd();
    expectCursor(4, 1);
}

TEST_F(TextWriter, HalfCharactersAtBothEndsBecomeSpacesWithTheirAttribute) {
    struct Case {
        const char* name;
        int column;
        const char* text;
        // The double-width character stands in columns 10 and 11. Writing A on 11 orphans the left
        // half in 10; writing AB on 9 and 10 orphans the right half in 11. The orphan becomes a
        // space but keeps colour 5, not the writer's 6.
        int spaceColumn;
    } cases[] = {
        {"write starts on a right half", 11, "A", 10},
        {"write ends before a right half", 9, "AB", 11},
    };
    // The same through the wrapping path: a write from column 80 onto the
    // right half of a character in 79..80.
    clearScreen();
    setColor(5);
    locate(1, 79);
    writeText("\x89\xf1");
    setColor(6);
    locate(1, 80);
    writeText("AB");
    EXPECT_EQ(cell(1, 79).character, ' ');
    EXPECT_EQ(cell(1, 79).colour, 5);
    EXPECT_EQ(cell(1, 80).character, 'A');
    EXPECT_EQ(cell(2, 1).character, 'B');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        setColor(5);
        locate(1, 10);
        writeText("\x89\xf1");
        setColor(6);
        locate(1, c.column);
        writeText(c.text);
        EXPECT_EQ(cell(1, c.spaceColumn).character, ' ');
        EXPECT_EQ(cell(1, c.spaceColumn).half, CellHalf::single);
        EXPECT_EQ(cell(1, c.spaceColumn).colour, 5);
    }
}

// printText of one double-width character, the timed loops' text, has a
// path of its own: at every column, over either alignment of the double-width
// characters already there, on a middle row and on the last (which scrolls),
// it writes what the writer and a line end write, as one change.
TEST_F(TextWriter, ADoubleWidthCharacterPrintsAsTheWriterWritesIt) {
    const std::vector<std::string> rows = halfCharacterFillings();
    for (int row : {6, 25})
        for (const std::string& filling : rows)
            for (int column = 1; column <= 80; ++column) {
                SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column << " filling "
                                                  << filling.substr(0, 1));
                fillRowsAndPlace(row, filling, column);
                writeText("\x89\xf1");
                lineEnd();
                // Copied, because the second run below overwrites the model this result is read
                // from.
                const TextPlane expected = model().text;
                const TextCursor expectedCursor = model().cursor;
                fillRowsAndPlace(row, filling, column);
                // Read after the setup, which changes the screen itself, so that the difference of
                // 1 belongs to printText alone.
                const auto before = model().version;
                printText("\x89\xf1");
                EXPECT_EQ(model().version, before + 1);
                EXPECT_TRUE(model().text == expected);
                expectCursor(expectedCursor.row, expectedCursor.column);
            }
}

TEST_F(TextWriter, EmptyTextWritesNothingButPrintTextStillEndsTheLine) {
    locate(5, 7);
    const auto before = model().version;
    writeText("");
    EXPECT_EQ(model().version, before);
    expectCursor(5, 7);
    printText("");
    expectCursor(6, 1);
    EXPECT_EQ(rowText(5, 1, 80), std::string(80, ' '));
    // Nothing written, so no half is left behind either.
    locate(9, 10);
    writeText("\x89\xf1");
    // Column 11 is a right half, where a write of even one byte would turn column 10 into a space.
    locate(9, 11);
    printText("");
    EXPECT_EQ(cell(9, 10).half, CellHalf::left);
    EXPECT_EQ(cell(9, 11).half, CellHalf::right);
    EXPECT_EQ(cell(9, 11).character, 0x89F1);
}

TEST_F(TextWriter, OnlyTheWrittenCellsChange) {
    locate(6, 1);
    writeText(" 30000 ");
    locate(6, 1);
    // Three bytes replace columns 1 to 3 of " 30000 ", so the zeros in columns 4 to 6 stay:
    // nothing clears the rest of a longer earlier number.
    writeText(" 2 ");
    EXPECT_EQ(rowText(6, 1, 7), " 2 000 ");
}

// Whatever is written wherever, every double-width character keeps both
// halves side by side: no half is ever left alone.
TEST_F(TextWriter, RandomWritesNeverLeaveALoneHalf) {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // The fixed seed and the wrapping 32-bit arithmetic give the same sequence on every run,
        // so a failure can be repeated. The result is 0 to 32767.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    // The last piece is a lead byte alone. When pieces are joined it can pair with the next one's
    // first byte, as 0x89 with the A after it, or end the text unpaired.
    const char* pieces[] = {"A", "\x89\xf1", "\x81\x40", " 30000 ", "\xb1", "\x95\x62)", "\x89"};
    int broken = 0;
    for (int step = 0; step < 3000 && broken == 0; ++step) {
        locate(static_cast<std::int16_t>(1 + next() % 25), static_cast<std::int16_t>(1 + next() % 80));
        std::string text;
        // Counts down to 0 inclusive, so a text has one to six pieces.
        for (int n = next() % 6; n >= 0; --n) text += pieces[next() % 7];
        if (next() % 2) printText(text); else writeText(text);
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) {
                const TextCell& here = cell(r, c);
                // Checked from both sides, since an orphan may be either half. The column test
                // comes first and keeps the scan from reading column 81 or column 0.
                if (here.half == CellHalf::left)
                    broken += c == 80 || cell(r, c + 1).half != CellHalf::right ||
                              cell(r, c + 1).character != here.character;
                if (here.half == CellHalf::right)
                    broken += c == 1 || cell(r, c - 1).half != CellHalf::left ||
                              cell(r, c - 1).character != here.character;
            }
    }
    EXPECT_EQ(broken, 0);
}

// A presenter that is due again at once and counts how often it was served.
class AlwaysDue : public Presenter {
public:
    explicit AlwaysDue(int& count) : count(count) {}
    void service() override {
        ++count;
        // Due again straight away, so the next operation that looks must serve it too; the count
        // then equals the number of such operations.
        presenterDue = 1;
    }
    void shutdown() override { presenterDue = 0; }

private:
    // Refers to a counter owned by the test, which must outlive the presenter.
    int& count;
};

// Writes, wraps and line ends serve a due presenter once per operation, on
// a path of their own that must write exactly what the common path writes;
// locate and setColor leave it to the write that follows.
TEST_F(TextWriter, EveryOperationServesADuePresenterAndWritesTheSame) {
    const auto script = [] {
        std::uint32_t seed = 777;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7FFF;
        };
        const char* pieces[] = {"A", "\x89\xf1", " 30000 ", "\xb1", "\x89", ""};
        int operations = 0;
        // Two per step, the write and the lineEnd, which makes 800 for the script. A printText
        // counts once although it writes and ends the line.
        for (int step = 0; step < 400; ++step, operations += 2) {
            locate(static_cast<std::int16_t>(1 + next() % 25), static_cast<std::int16_t>(1 + next() % 80));
            setColor(static_cast<std::int16_t>(next() % 32), static_cast<std::int16_t>(next() % 16));
            std::string text;
            for (int n = next() % 30; n >= 0; --n) text += pieces[next() % 6];
            if (next() % 2) printText(text); else writeText(text);
            lineEnd();
        }
        return operations;
    };
    script();
    const TextPlane expected = model().text;
    const TextCursor expectedCursor = model().cursor;

    clearScreen();
    int served = 0;
    setPresenter(std::make_unique<AlwaysDue>(served));
    // Arms the first service; after that the presenter arms itself.
    presenterDue = 1;
    const int operations = script();
    // Removed before the count is checked, while the counter it refers to still exists.
    setPresenter(nullptr);
    presenterDue = 0;
    EXPECT_EQ(served, operations);
    EXPECT_TRUE(model().text == expected);
    expectCursor(expectedCursor.row, expectedCursor.column);
}

TEST_F(TextWriter, VersionCountsOnlyVisibleChanges) {
    // The rows run in order on one screen and depend on it: locate is visible only once the cursor
    // has been shown, and showing it a second time changes nothing. Reordering them changes the
    // expected answers.
    struct Case {
        const char* name;
        void (*operation)();
        bool visible;
    } cases[] = {
        {"setColor", [] { setColor(3); }, false},
        {"locate with the cursor hidden", [] { locate(4, 4); }, false},
        {"writeText", [] { writeText("a"); }, true},
        {"lineEnd", [] { lineEnd(); }, true},
        {"fillBox", [] { fillBox(0, 0, 1, 1, 2); }, true},
        {"showing the cursor", [] { setCursorVisible(1); }, true},
        {"locate with the cursor shown", [] { locate(5, 5); }, true},
        {"showing it again", [] { setCursorVisible(1); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = model().version;
        c.operation();
        EXPECT_EQ(model().version != before, c.visible);
    }
}

TEST_F(TextWriter, CellAttributesFollowTheColourTable) {
    // Expected values follow from the numbers. 26 is 16 + 10: the 16 gives blink and 10 modulo 8
    // gives colour 2. A background other than 0 gives reverse and supplies the colour itself, so
    // 19 on 8 blinks, reversed, in colour 0.
    struct Case {
        int foreground, background;
        int colour;
        bool blink, reverse;
    } cases[] = {
        {5, 0, 5, false, false}, {14, 0, 6, false, false}, {26, 0, 2, true, false},
        {8, 0, 0, false, false}, {3, 6, 6, false, true},   {19, 8, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.foreground << "," << c.background);
        setColor(c.foreground, c.background);
        locate(1, 1);
        writeText("A");
        EXPECT_EQ(cell(1, 1).colour, c.colour);
        EXPECT_EQ(cell(1, 1).blink, c.blink);
        EXPECT_EQ(cell(1, 1).reverse, c.reverse);
    }
}

TEST_F(TextWriter, BytesOutsideTheClassesTakeOneCellAndALoneLeadByteToo) {
    locate(1, 1);
    // Three bytes fill columns 1 to 3 and the unpaired 0x89 takes column 4, hence the cursor at 5.
    writeText(std::string("\x01\x80\xff", 3) + "\x89");
    expectCursor(1, 5);
    EXPECT_EQ(cell(1, 4).character, 0x89);
    EXPECT_EQ(cell(1, 4).half, CellHalf::single);
}

TEST_F(TextWriter, SetScreenModeLeavesTheForegroundModSixteenWithoutBackground) {
    setColor(26, 6);
    // Before this call, 26 on 6 would write blinking and reversed. Afterwards 26 modulo 16 is 10,
    // which gives colour 2 with neither attribute.
    setScreenMode(88, 3, absent, absent, 1);
    locate(1, 1);
    writeText("A");
    EXPECT_EQ(cell(1, 1).colour, 2);
    EXPECT_FALSE(cell(1, 1).blink);
    EXPECT_FALSE(cell(1, 1).reverse);
    // The mode change affects what is written, while the model still reports the numbers last
    // given to setColor.
    EXPECT_EQ(model().foreground, 26);
    EXPECT_EQ(model().background, 6);
}

}  // namespace
}  // namespace tarvenox::testing

// SPDX-License-Identifier: MIT
// printNumber on the screen: where the text lands, the pending wrap, the two
// endings, and that only the written cells change.
#include <gtest/gtest.h>

#include <string>

#include "platform/number/number_output.h"
#include "support/screen_fixture.h"

namespace tarvenox {
namespace {

class NumberPrint : public testing::ScreenTest {};

const Single thirtyThousand = singleFromFloat(30000.0f);

TEST_F(NumberPrint, SemicolonEndingLeavesTheCursorAfterTheBlank) {
    locate(6, 28);
    printNumber(thirtyThousand, Ending::semicolon);
    EXPECT_EQ(rowText(6, 27, 35), "  30000  ");
    expectCursor(6, 35);
}

TEST_F(NumberPrint, LineEndEndingGoesToTheNextRow) {
    locate(6, 28);
    printNumber(thirtyThousand, Ending::lineEnd);
    EXPECT_EQ(rowText(6, 28, 34), " 30000 ");
    expectCursor(7, 1);
}

TEST_F(NumberPrint, LongNumberIsNotMovedButWrapsAtColumnEighty) {
    locate(10, 78);
    printNumber(thirtyThousand, Ending::semicolon);
    EXPECT_EQ(rowText(10, 78, 80), " 30");
    EXPECT_EQ(rowText(11, 1, 4), "000 ");
    expectCursor(11, 5);
}

TEST_F(NumberPrint, BlankInColumnEightyLeavesThePendingWrap) {
    locate(5, 77);
    printNumber(singleFromFloat(-27.0f), Ending::semicolon);  // "-27 " fills 77..80
    EXPECT_EQ(rowText(5, 77, 80), "-27 ");
    expectCursor(5, 81);
    printNumber(singleFromFloat(22.0f), Ending::semicolon);
    EXPECT_EQ(rowText(6, 1, 4), " 22 ");  // the next row, not one below it
    expectCursor(6, 5);
}

TEST_F(NumberPrint, LineEndFromThePendingWrapAdvancesOneRow) {
    locate(5, 78);
    printNumber(singleFromFloat(2.0f), Ending::lineEnd);
    EXPECT_EQ(rowText(5, 78, 80), " 2 ");
    expectCursor(6, 1);
}

// A whole number's text goes to the cells from a register, on a path of its
// own: at every column, over either alignment of double-width characters, on
// a middle row and on the last, with both endings, it writes what the writer
// writes (and the line end makes), with the same count of changes.
TEST_F(NumberPrint, EveryNumberPrintsAsTheWriterWritesIt) {
    const std::vector<std::string> fillings = halfCharacterFillings();
    const float values[] = {0.0f, 2.0f, 30000.0f, 1234567.0f, -27.0f, 21.97266f, 1.0E+7f};
    for (const float value : values)
        for (const Ending ending : {Ending::semicolon, Ending::lineEnd})
            for (const int row : {6, 25})
                for (const std::string& filling : fillings)
                    for (int column = 1; column <= 80; ++column) {
                        SCOPED_TRACE(::testing::Message() << value << " ending " << static_cast<int>(ending) << " row "
                                                          << row << " column " << column << " filling "
                                                          << filling.substr(0, 1));
                        fillRowsAndPlace(row, filling, column);
                        auto before = model().version;
                        writeText(std::string(formatNumber(singleFromFloat(value))) + " ");
                        if (ending == Ending::lineEnd) lineEnd();
                        const auto expectedChanges = model().version - before;
                        const TextPlane expected = model().text;
                        const TextCursor expectedCursor = model().cursor;
                        fillRowsAndPlace(row, filling, column);
                        before = model().version;
                        printNumber(singleFromFloat(value), ending);
                        EXPECT_EQ(model().version - before, expectedChanges);
                        EXPECT_TRUE(model().text == expected);
                        expectCursor(expectedCursor.row, expectedCursor.column);
                    }
}

TEST_F(NumberPrint, OnlyTheWrittenCellsChange) {
    locate(6, 28);
    printNumber(thirtyThousand, Ending::semicolon);
    locate(6, 28);
    printNumber(singleFromFloat(2.0f), Ending::semicolon);
    EXPECT_EQ(rowText(6, 28, 34), " 2 000 ");
    expectCursor(6, 31);
}

TEST_F(NumberPrint, LineEndOnTheBottomRowScrolls) {
    locate(24, 1);
    printText("above");
    locate(25, 1);
    printNumber(singleFromFloat(98.0f), Ending::lineEnd);
    EXPECT_EQ(rowText(23, 1, 5), "above");
    EXPECT_EQ(rowText(24, 1, 4), " 98 ");
    EXPECT_EQ(rowText(25, 1, 4), "    ");
    expectCursor(25, 1);
}

TEST_F(NumberPrint, WritesInTheCurrentColourAndKeepsIt) {
    setColor(6);
    locate(2, 1);
    printNumber(singleFromFloat(-0.5f), Ending::semicolon);
    for (int column = 1; column <= 4; ++column) EXPECT_EQ(cell(2, column).colour, 6) << column;
    EXPECT_EQ(model().foreground, 6);
}

}  // namespace
}  // namespace tarvenox

// printNumber on the screen: where the text lands, the pending wrap, the two
// endings, and that only the written cells change.
#include <gtest/gtest.h>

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

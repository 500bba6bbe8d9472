// SPDX-License-Identifier: MIT
// The main screen takes every colour from the colour table at the moment of
// use, converted by the unit's rounding, so a remapped table redraws it.
#include <gtest/gtest.h>

#include "steps/color_table.h"
#include "app/main_screen.h"
#include "platform/arith/unit_choice.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"

namespace tarvenox {
namespace {

// Draws the main screen into the screen model, then reads pixels and text cells back. Each test
// starts from a reset model and a newly filled colour table. A test may remap slots, but only
// before it draws.
class MainScreenColours : public ::testing::Test {
protected:
    void SetUp() override {
        selectArithmeticMode(ArithmeticMode::software);
        resetScreenModel();
        setScreenMode(88, 3, absent, absent, 1);
        setCursorVisible(0);
        fillColourTable();
    }
    void TearDown() override {
        // The table outlives the test, so remapped slots are filled again for whatever runs next.
        fillColourTable();
        resetArithmeticUnit();
    }
    static int pixel(int x, int y) { return screenModel().pages[0][y * screenWidth + x]; }
    // Rows and columns count from 1, the arrays from 0: cell(1, 24) is text[0][23].
    static const TextCell& cell(int row, int column) { return screenModel().text[row - 1][column - 1]; }
};

TEST_F(MainScreenColours, DefaultTable) {
    drawMainScreen();
    EXPECT_EQ(pixel(260, 120), 8);  // table background
    EXPECT_EQ(pixel(15, 100), 11);  // frame
    EXPECT_EQ(pixel(5, 200), 0);
    EXPECT_TRUE(cell(1, 24).reverse);
    EXPECT_EQ(cell(1, 24).colour, 6);
    EXPECT_EQ(cell(3, 7).colour, 6);  // slot 14: yellow
    EXPECT_EQ(cell(6, 5).colour, 7);
}

TEST_F(MainScreenColours, RemappedSlotsAreReadWhenUsedAndRounded) {
    // The halves tell the roundings apart: rounding them up would turn 10.5 and 2.5 into 11 and 3,
    // not the 10 and 2 expected below.
    ColorTable[8] = singleFromFloat(1.0f);
    ColorTable[11] = singleFromFloat(10.5f);  // ties to even: 10
    ColorTable[3] = singleFromFloat(7.0f);
    ColorTable[6] = singleFromFloat(2.5f);   // 2: green
    ColorTable[14] = singleFromFloat(4.4f);  // 4: red
    ColorTable[7] = singleFromFloat(5.0f);
    drawMainScreen();
    EXPECT_EQ(pixel(260, 120), 1);
    EXPECT_EQ(pixel(15, 100), 10);
    EXPECT_EQ(pixel(215, 100), 10);
    EXPECT_TRUE(cell(1, 24).reverse);
    EXPECT_EQ(cell(1, 24).colour, 2);
    EXPECT_EQ(cell(3, 7).colour, 4);
    EXPECT_EQ(cell(6, 5).colour, 5);
    EXPECT_EQ(cell(24, 7).colour, 2);
}

TEST_F(MainScreenColours, DrawingAgainLeavesNoTraceOfWhatWasThere) {
    drawMainScreen();
    // A copy, since the second draw changes the model in place and a reference would be compared
    // with itself.
    const ScreenModel fresh = screenModel();
    locate(12, 30);
    setColor(26);
    printText("leftover");
    fillBox(100, 200, 300, 300, 5);
    drawMainScreen();
    // Whole text and page are compared, so a remnant shows wherever it lies.
    EXPECT_TRUE(screenModel().text == fresh.text);
    EXPECT_TRUE(screenModel().pages[0] == fresh.pages[0]);
}

}  // namespace
}  // namespace tarvenox

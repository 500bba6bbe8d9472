// SPDX-License-Identifier: MIT
// The failure report and the break message through the real services, with
// standard input and output redirected (no closing prompt).
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>

#include "support/way_out_fixture.h"
#include "platform/arith/arithmetic.h"
#include "platform/arith/unit_choice.h"

namespace tarvenox::testing {
namespace {

// Runs calls that fail or break through the program's way out and checks the message in two
// places, the rows of the screen model and the bytes on the output pipe. exitCodeOf() takes the
// call and gives back the exit code: 255 after a failure, 0 after a break. written() empties the
// pipe, so a second call in the same test sees only newer output.
const char* const addressPattern = "[0-9A-F]{4}:[0-9A-F]{4}";

class FailureReport : public WayOutTest {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe(input), 0);
        ASSERT_EQ(pipe(output), 0);
        startProgram(input[0], output[1]);
    }
    void TearDown() override {
        // The program's streams still refer to these descriptors, so the fixture is taken down
        // before they are closed.
        WayOutTest::TearDown();
        for (int fd : {input[0], input[1], output[0], output[1]}) close(fd);
    }
    std::string written() { return drain(output[0]); }
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
};

TEST_F(FailureReport, OutOfRangeLocateIsReportedAtTheCursorInWhiteOnBlack) {
    locate(5, 10);
    setColor(3, 6);  // the title's reversed colours
    writeText("abc");
    EXPECT_EQ(exitCodeOf([] { locate(0, 1); }), 255);

    EXPECT_EQ(rowText(5), "         abc");
    EXPECT_EQ(rowText(6), "引数が有効範囲にありません");
    EXPECT_TRUE(std::regex_match(rowText(7), std::regex(std::string("line=行番号がありません : module=TARVENOX at address ") +
                                                         addressPattern)))
        << rowText(7);
    for (int column : {1, 2, 30, 62}) {
        EXPECT_EQ(cell(7, column).colour, 7);
        EXPECT_FALSE(cell(7, column).reverse);
    }
    EXPECT_TRUE(cell(5, 10).reverse);  // what the program wrote keeps its colour
    // The cursor stood behind "abc" in row 5; the report starts on a fresh line, fills rows 6 and
    // 7 and ends with a line feed.
    EXPECT_EQ(screenModel().cursor.row, 8);
    EXPECT_EQ(screenModel().cursor.column, 1);
    EXPECT_EQ(screenModel().foreground, 3);  // the program's colour is back
    EXPECT_EQ(screenModel().background, 6);

    std::string out = written();
    EXPECT_TRUE(std::regex_match(out, std::regex(std::string("\n引数が有効範囲にありません\nline=行番号がありません : "
                                                             "module=TARVENOX at address ") +
                                                 addressPattern + "\n")))
        << out;
    EXPECT_EQ(out.find("何かキー"), std::string::npos);  // no prompt with redirected streams
}

TEST_F(FailureReport, ConsoleScrollsOnTheLastRow) {
    locate(25, 1);
    EXPECT_EQ(exitCodeOf([] { locate(26, 1); }), 255);
    // The report opens with a line feed even at column 1. Its three line feeds each scroll the
    // screen here, so the two lines end up in rows 23 and 24 above an empty row 25.
    EXPECT_EQ(rowText(23), "引数が有効範囲にありません");
    EXPECT_EQ(rowText(24).substr(0, 5), "line=");
    EXPECT_EQ(rowText(25), "");
    EXPECT_EQ(screenModel().cursor.row, 25);
}

TEST_F(FailureReport, DivisionByZeroInBothModes) {
    for (ArithmeticMode mode : {ArithmeticMode::software, ArithmeticMode::coprocessor}) {
        SCOPED_TRACE(mode == ArithmeticMode::software ? "software" : "coprocessor");
        selectArithmeticMode(mode);
        clearScreen();
        Single one = singleFromFloat(1.0f), zero = singleFromFloat(0.0f);
        Single result{};
        EXPECT_EQ(exitCodeOf([&] { result = store(divide(load(one), zero)); }), 255);
        EXPECT_EQ(rowText(2), "0 で除算しました") << result.bits;
        std::string out = written();
        // Only the part before "line=" is compared, as the place of the failure is not the subject
        // here.
        EXPECT_EQ(out.substr(0, out.find("line=")), "\n0 で除算しました\n");
    }
}

TEST_F(FailureReport, InScreenModeEightySevenTheReportIsDrawnIntoTheGraphics) {
    setScreenMode(87, 0, absent, absent, 1);
    clearScreen();
    EXPECT_EQ(exitCodeOf([] { setCursorVisible(2); }), 255);
    EXPECT_EQ(rowText(2, screenModel().drawnText), "引数が有効範囲にありません");
    EXPECT_EQ(rowText(2), "");  // the text plane is off and stays empty
    int lit = 0;
    // Text rows are 16 pixels high, so y 16 to 31 is row 2, and x 0 to 15 holds its first
    // double-byte character.
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 16; ++x) lit += screenModel().pages[0][y * screenWidth + x] == 7;
    EXPECT_GT(lit, 0);
}

TEST_F(FailureReport, BreakWritesItsMessageAndEndsWithZero) {
    locate(25, 1);
    requestStop();
    // requestStop() only leaves a request; the program ends when checkStop() finds it.
    EXPECT_EQ(exitCodeOf([] { checkStop(); }), 0);
    // No line feed follows on the screen, or the message would have scrolled up to row 24;
    // standard output does get one.
    EXPECT_EQ(rowText(25), "*Break*");
    EXPECT_EQ(written(), "*Break*\n");
    EXPECT_EQ(stopFlag, 0);
}

TEST_F(FailureReport, PlaceIsSegmentColonOffset) {
    // The upper 16 bits are printed as the segment and the lower 16 as the offset.
    EXPECT_EQ(exitCodeOf([] { reportFailure(argumentOutOfRange, 0x12345678u); }), 255);
    EXPECT_NE(written().find("1234:5678"), std::string::npos);
}

}  // namespace
}  // namespace tarvenox::testing

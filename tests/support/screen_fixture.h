// SPDX-License-Identifier: MIT
#pragma once
// A fresh screen in mode 88 with the cursor hidden, and a failure hook that
// throws so a test sees an error without the process ending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/failure.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"
#include "support/failure_hooks.h"
#include "support/services_fixture.h"

namespace tarvenox::testing {

class ScreenTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        setFailureHook(throwingHook);
        setScreenMode(88, 3, absent, absent, 1);
        setCursorVisible(0);
        clearScreen();
    }

    static ScreenModel& model() { return screenModel(); }
    static const TextCell& cell(int row, int column) { return screenModel().text[row - 1][column - 1]; }
    static int pixel(int x, int y) { return screenModel().pages[0][y * screenWidth + x]; }
    // The row's characters as text (single-width cells only).
    static std::string rowText(int row, int from, int to) {
        std::string s;
        for (int c = from; c <= to; ++c) s.push_back(static_cast<char>(cell(row, c).character));
        return s;
    }
    static void expectCursor(int row, int column) {
        EXPECT_EQ(screenModel().cursor.row, row);
        EXPECT_EQ(screenModel().cursor.column, column);
    }

    // Rows for comparing a writer's fast path with the general writer: one
    // of double-width characters from column 1, and one where they start at
    // column 2, so that any column can fall on either half.
    static std::vector<std::string> halfCharacterFillings() {
        std::string wideRow;
        for (int i = 0; i < 40; ++i) wideRow += "\x95\x62";
        return {wideRow, "A" + wideRow.substr(0, 78) + "B"};
    }
    // row and the row above filled in colour 5, then colour 6 and the
    // cursor at (row, column).
    static void fillRowsAndPlace(int row, const std::string& filling, int column) {
        clearScreen();
        setColor(5);
        for (int r : {row - 1, row}) {
            locate(static_cast<std::int16_t>(r), 1);
            writeText(filling);
        }
        setColor(6);
        locate(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column));
    }
};

}  // namespace tarvenox::testing

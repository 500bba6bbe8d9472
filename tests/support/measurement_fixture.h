// SPDX-License-Identifier: MIT
#pragma once
// Shared by the measurement's tests: the services set up as start-up leaves
// them, and readings of the screen model.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "steps/color_table.h"
#include "platform/arith/unit_choice.h"
#include "platform/machine/failure.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"
#include "platform/text/shift_jis.h"
#include "support/failure_hooks.h"

namespace tarvenox::testing {

// Screen mode 88, cursor hidden, default colour table, empty screen.
inline void startServices(ArithmeticMode mode = ArithmeticMode::coprocessor) {
    setFailureHook(&throwingHook);
    selectArithmeticMode(mode);
    setScreenMode(88, 3, absent, absent, 1);
    setCursorVisible(0);
    fillColourTable();
    clearScreen();
}

// Columns first..last of a row as UTF-8, read from the text plane (or, in
// mode 87, from what was drawn into the graphics plane).
inline std::string rowText(int row, int first, int last) {
    const ScreenModel& model = screenModel();
    const TextPlane& plane = model.mode == 87 ? model.drawnText : model.text;
    std::string shiftJis;
    for (int column = first; column <= last; ++column) {
        const TextCell& cell = plane[row - 1][column - 1];
        if (cell.half == CellHalf::right) {
            if (column == first) shiftJis.push_back(' ');
            continue;
        }
        if (cell.half == CellHalf::left) {
            if (column == last) {
                shiftJis.push_back(' ');
                continue;
            }
            shiftJis.push_back(static_cast<char>(cell.character >> 8));
        }
        shiftJis.push_back(static_cast<char>(cell.character & 0xFF));
    }
    return shiftJisToUtf8(shiftJis);
}

inline std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

inline int pixel(int x, int y) { return screenModel().shownPage()[y * screenWidth + x]; }

// The last x of the run of one colour that starts at (x, y).
inline int runEnd(int x, int y) {
    const int colour = pixel(x, y);
    while (x + 1 < screenWidth && pixel(x + 1, y) == colour) ++x;
    return x;
}

}  // namespace tarvenox::testing

// SPDX-License-Identifier: MIT
#pragma once
// The PC-9801's codes for the keys that pollKey hands over behind code 0
// (extendedKey), and the codes of the keys with a control code of their
// own: one table that every presenter translates into.
#include <cstdint>

namespace tarvenox::pc98 {

// Single-byte keys.
constexpr std::uint8_t returnCode = 13;
constexpr std::uint8_t escapeCode = 27;
constexpr std::uint8_t backspaceCode = 8;
constexpr std::uint8_t tabCode = 9;

// The editing keys, behind code 0.
constexpr std::uint8_t upCode = 72;
constexpr std::uint8_t leftCode = 75;
constexpr std::uint8_t rightCode = 77;
constexpr std::uint8_t downCode = 80;
constexpr std::uint8_t homeCode = 71;  // HOME/CLR
constexpr std::uint8_t shiftHomeCode = 119;
constexpr std::uint8_t helpCode = 79;
constexpr std::uint8_t insertCode = 82;
constexpr std::uint8_t deleteCode = 83;
constexpr std::uint8_t rollUpCode = 81;    // where a PC keyboard has Page Down
constexpr std::uint8_t rollDownCode = 73;  // where a PC keyboard has Page Up
constexpr std::uint8_t nulCode = 3;        // CTRL+@, behind code 0

// The programmable keys f1..f10 (1..10) and VF1..VF5 (11..15), plain, with
// SHIFT or with CTRL (CTRL before SHIFT); 0 for a number outside 1..15.
constexpr std::uint8_t functionKeyCode(int number, bool shift, bool ctrl) {
    struct Row {
        int first, last;
        std::uint8_t plain, shifted, controlled;
    };
    constexpr Row rows[] = {{1, 10, 59, 84, 94}, {11, 12, 133, 135, 137}, {13, 15, 212, 215, 218}};
    for (const Row& row : rows)
        if (number >= row.first && number <= row.last)
            return static_cast<std::uint8_t>((ctrl ? row.controlled : shift ? row.shifted : row.plain) + number -
                                             row.first);
    return 0;
}

}  // namespace tarvenox::pc98

// SPDX-License-Identifier: MIT
#pragma once
// Typed text as the program's keys, for every presenter that receives text
// (the window, the page). Pure. Inline: the window module, loaded at run
// time, finds in the program only what the program itself uses.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/keyboard.h"
#include "platform/text/shift_jis.h"

namespace tarvenox {

// Shift-JIS text split into key texts, a lead byte taking its trail byte
// along; a lead byte without one is dropped.
inline std::vector<KeyText> shiftJisKeys(std::string_view shiftJis) {
    std::vector<KeyText> keys;
    for (std::size_t i = 0; i < shiftJis.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(shiftJis[i]);
        if (isLeadByte(byte)) {
            if (i + 1 >= shiftJis.size()) break;
            keys.push_back(doubleKey(byte, static_cast<std::uint8_t>(shiftJis[++i])));
        } else {
            keys.push_back(singleKey(byte));
        }
    }
    return keys;
}

// Typed or composed text, UTF-8: its printable characters as Shift-JIS key
// texts. Control codes are left out (they come as keys of their own), and
// characters without a Shift-JIS form are dropped.
inline std::vector<KeyText> typedTextKeys(std::string_view utf8) {
    std::vector<KeyText> keys;
    for (const KeyText& key : shiftJisKeys(utf8ToShiftJis(utf8, false)))
        if (key.length == 2 || (key.bytes[0] >= 0x20 && key.bytes[0] != 0x7F)) keys.push_back(key);
    return keys;
}

}  // namespace tarvenox

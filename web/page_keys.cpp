// SPDX-License-Identifier: MIT
#include "web/page_keys.h"

#include <string>

#include "platform/keyboard/pc98_keys.h"

namespace tarvenox {
namespace {

struct EditingKey {
    std::string_view code;
    std::uint8_t pc98Code;
};

// The editing keys, as the PC-9801 keyboard names them (End is HELP).
constexpr EditingKey editingKeys[] = {
    {"PageDown", pc98::rollUpCode}, {"PageUp", pc98::rollDownCode}, {"Insert", pc98::insertCode},
    {"Delete", pc98::deleteCode},   {"ArrowUp", pc98::upCode},      {"ArrowLeft", pc98::leftCode},
    {"ArrowRight", pc98::rightCode}, {"ArrowDown", pc98::downCode}, {"Home", pc98::homeCode},
    {"End", pc98::helpCode},
};

PageKeyAction keys(std::vector<KeyText> texts) { return {false, std::move(texts)}; }

// F1..F15 as 1..15 (F11..F15 stand for VF1..VF5); 0 for any other code.
int functionKeyNumber(std::string_view code) {
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
    int number = 0;
    for (char c : code.substr(1)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number <= 15 ? number : 0;
}

}  // namespace

PageKeyAction translatePageKey(std::string_view code, std::string_view key, bool shift, bool ctrl, bool alt) {
    // Pause, and Ctrl+Break (code Pause, key Cancel): the STOP key.
    if (code == "Pause" || key == "Cancel") return {true, {}};
    if (code == "Enter" || code == "NumpadEnter") return keys({singleKey(pc98::returnCode)});
    if (code == "Escape") return keys({singleKey(pc98::escapeCode)});
    if (code == "Backspace") return keys({singleKey(pc98::backspaceCode)});
    if (code == "Tab") return keys({singleKey(pc98::tabCode)});
    if (const int number = functionKeyNumber(code); number > 0)
        return keys({extendedKey(pc98::functionKeyCode(number, shift, ctrl))});
    if (code == "Home" && shift) return keys({extendedKey(pc98::shiftHomeCode)});
    for (const EditingKey& e : editingKeys)
        if (e.code == code) return keys({extendedKey(e.pc98Code)});
    // Control codes; Ctrl with Alt is AltGr on many layouts, whose
    // characters come as text.
    if (ctrl && !alt) {
        if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
            return keys({singleKey(static_cast<std::uint8_t>(1 + (code[3] - 'A')))});
        if (code == "Space" || code == "Digit2" || key == "@") return keys({extendedKey(pc98::nulCode)});
    }
    return {};
}

}  // namespace tarvenox

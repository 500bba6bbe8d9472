// SPDX-License-Identifier: MIT
#pragma once
// What one key or one piece of typed text in the page means to the program,
// translated into the PC-9801 key codes (pc98_keys.h). Pure: the same input
// always gives the same keys.
#include <string_view>
#include <vector>

#include "platform/keyboard/keyboard.h"

namespace tarvenox {

struct PageKeyAction {
    bool stop = false;          // the STOP key
    std::vector<KeyText> keys;  // in order; empty with no meaning
};

// A keydown in the page: code is KeyboardEvent.code, key its .key. Printable
// characters are not keys here: they come as text (typedTextKeys).
PageKeyAction translatePageKey(std::string_view code, std::string_view key, bool shift, bool ctrl, bool alt);

}  // namespace tarvenox

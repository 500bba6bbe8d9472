// SPDX-License-Identifier: MIT
#pragma once
// What the terminal key decoder gives, and one step of its decoding.
#include <cstddef>
#include <optional>

#include "platform/keyboard/keyboard.h"

namespace tarvenox {

// One decoded input: a key text, or the STOP key (Ctrl+\).
struct TerminalKey {
    bool stop = false;
    KeyText text;
    friend bool operator==(const TerminalKey&, const TerminalKey&) = default;
};

// What one step made of the bytes at the start of the held input: the bytes
// it used (0: it needs more before it can tell) and the key they gave, if
// any (unknown sequences and characters are used up without a key).
struct KeyStep {
    std::size_t used = 0;
    std::optional<TerminalKey> key;
};

}  // namespace tarvenox

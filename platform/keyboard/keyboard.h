// SPDX-License-Identifier: MIT
#pragma once
// Keys as the program sees them: one byte for an ordinary key, two for a
// Shift-JIS double-byte character, and code 0 followed by a key code for the
// programmable and editing keys.
#include <cstdint>
#include <string_view>

namespace tarvenox {

struct KeyText {
    std::uint8_t length = 0;  // 0: no key
    std::uint8_t bytes[2] = {0, 0};

    bool empty() const { return length == 0; }
    std::string_view view() const { return {reinterpret_cast<const char*>(bytes), length}; }
    friend bool operator==(const KeyText& a, const KeyText& b) {
        return a.length == b.length && (a.length < 1 || a.bytes[0] == b.bytes[0]) &&
               (a.length < 2 || a.bytes[1] == b.bytes[1]);
    }
};

constexpr KeyText singleKey(std::uint8_t code) { return KeyText{1, {code, 0}}; }
constexpr KeyText doubleKey(std::uint8_t first, std::uint8_t second) { return KeyText{2, {first, second}}; }
constexpr KeyText extendedKey(std::uint8_t code) { return KeyText{2, {0, code}}; }

// Never waits: the empty text when no key is waiting. Never ends the
// program: at the end of a redirected input it returns the empty text and
// keyInputEnded turns true, and the caller ends the program.
KeyText pollKey();

// Blocks until a key may have come or something else may have changed: the
// input is readable (a redirected input, the raw terminal), a frame is due
// (a presenter's keys come with its frames), STOP, a hang-up, any handled
// signal, or a held Escape's wait is over. Returns at once when a key is
// waiting. May return with nothing new; never ends the program.
void waitForInput();

// True once the redirected input has ended: no key will ever come.
bool keyInputEnded();

// Type-ahead discarded (break path, closing prompt).
void discardTypeAhead();

}  // namespace tarvenox

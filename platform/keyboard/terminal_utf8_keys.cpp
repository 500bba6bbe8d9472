// SPDX-License-Identifier: MIT
#include "platform/keyboard/terminal_utf8_keys.h"

#include <string>
#include <string_view>

#include "platform/text/shift_jis.h"

namespace tarvenox {
namespace {

// The bytes of the character a lead byte starts; 0 for a byte that starts
// none (a continuation byte, an overlong or out-of-range lead).
std::size_t lengthAfterLead(std::uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

std::optional<TerminalKey> shiftJisKey(const std::uint8_t* p, std::size_t length) {
    const std::string shiftJis = utf8ToShiftJis(std::string_view(reinterpret_cast<const char*>(p), length), false);
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(shiftJis[k]); };
    if (shiftJis.size() == 1) return TerminalKey{false, singleKey(byte(0))};
    if (shiftJis.size() == 2) return TerminalKey{false, doubleKey(byte(0), byte(1))};
    return std::nullopt;
}

}  // namespace

KeyStep decodeUtf8Key(const std::uint8_t* p, std::size_t n, bool force) {
    const std::size_t length = lengthAfterLead(p[0]);
    if (length == 0) return KeyStep{1, std::nullopt};
    for (std::size_t k = 1; k < length; ++k) {
        if (k == n) return KeyStep{force ? 1u : 0u, std::nullopt};
        if ((p[k] & 0xC0) != 0x80) return KeyStep{k, std::nullopt};
    }
    return KeyStep{length, shiftJisKey(p, length)};
}

}  // namespace tarvenox

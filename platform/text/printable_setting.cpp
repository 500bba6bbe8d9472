// SPDX-License-Identifier: MIT
#include "platform/text/printable_setting.h"

namespace tarvenox {

// Copies the value byte by byte, turning 0x00 to 0x1F and 0x7F into four visible characters, so
// 0x1B becomes \x1b.
std::string printableSetting(std::string_view value) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // As a signed char, a byte from 0x80 up would count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 0x0F]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace tarvenox

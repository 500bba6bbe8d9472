// SPDX-License-Identifier: MIT
#pragma once
// Conversions between the program's Shift-JIS (CP932) and the UTF-8 of the
// Linux side.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvenox {

// Byte classes of the text writer.
constexpr bool isLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Shift-JIS to UTF-8; a byte or pair without a mapping becomes U+FFFD.
std::string shiftJisToUtf8(std::string_view shiftJis);

// One cell's character (single byte, or lead << 8 | trail) to UTF-8. As on
// the PC-9801, 0x5C is the yen sign and 0x7E the overline.
std::string cellCharacterToUtf8(std::uint16_t code);

// UTF-8 to Shift-JIS. Characters without a Shift-JIS form are dropped;
// bytes that are not valid UTF-8 are kept as they are when keepInvalid.
std::string utf8ToShiftJis(std::string_view utf8, bool keepInvalid = true);

// The byte that stands for a character without a Shift-JIS form where the
// character's place matters: no option letter, no slash, no blank.
constexpr char unconvertibleByte = '?';

// As utf8ToShiftJis keeping invalid bytes, but each character without a
// Shift-JIS form leaves unconvertibleByte in its place.
std::string utf8ToShiftJisInPlace(std::string_view utf8);

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
// The number text of a single, with its arithmetic on the unit in use
// (number_digits.h): the common case inline there, the rest here.
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/number/number_digits.h"
#include "platform/number/number_text.h"

namespace tarvenox {
namespace numberDigits {
namespace {

// The value is 0.d1...d7 * 10^point, d1 not zero; text holds d1...d7 as
// characters, count the digits up to the last that is not zero.
struct Digits {
    char text[8];
    int count;
    int point;
};

std::size_t writeNonFinite(char* out, u32 bits) {
    constexpr u32 quietBit = 0x00400000;
    const u32 fraction = bits & 0x007FFFFF;
    const char* text = "1.#INF";
    if (fraction != 0) {
        if (bits == 0xFFC00000) {
            text = "1.#IND";  // the unit's default NaN
        } else {
            text = (fraction & quietBit) != 0 ? "1.#QNAN" : "1.#SNAN";
        }
    }
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return length;
}

// After the sign column: plain notation or exponent notation. Writes whole
// 8-byte groups; out has room for numberTextRoom - 1 characters.
[[gnu::noinline]] std::size_t writeDigits(char* out, const Digits& digits) {
    const int count = digits.count;
    const int point = digits.point;
    if (point <= 7 && count - point <= 7) {
        if (point >= count) {
            // The digits up to the point; those past the last are zeros.
            std::memcpy(out, digits.text, 8);
            return point;
        }
        if (point > 0) {
            std::memcpy(out, digits.text, 8);
            out[point] = '.';
            std::memcpy(out + point + 1, digits.text + point, 8 - point);
            return count + 1;
        }
        out[0] = '.';
        std::memset(out + 1, '0', -point);
        std::memcpy(out + 1 - point, digits.text, 8);
        return 1 - point + count;
    }
    out[0] = digits.text[0];
    std::size_t length = 1;
    if (count > 1) {
        out[1] = '.';
        std::memcpy(out + 2, digits.text + 1, 7);
        length = count + 1;
    }
    const int power = point - 1;
    out[length] = 'E';
    out[length + 1] = power >= 0 ? '+' : '-';
    std::memcpy(out + length + 2, digitPairs + 2 * (power >= 0 ? power : -power), 2);
    return length + 4;
}

}  // namespace

std::size_t writeOtherText(char* out, u32 bits, int place, u32 rounded) {
    out[0] = (bits >> 31) != 0 ? '-' : ' ';
    if (((bits & 0x7FFFFFFF) >> 23) == 0xFF) [[unlikely]]
        return 1 + writeNonFinite(out + 1, bits);
    Digits digits;
    if (rounded >= sevenDigitCarry) [[unlikely]] {
        std::memcpy(digits.text, "10000000", 8);
        digits.count = 1;
        digits.point = place + 1;
        return 1 + writeDigits(out + 1, digits);
    }
    const u64 word = sevenDigits(rounded);
    const u64 marks = (word ^ 0x3030303030303030u) & 0x00FFFFFFFFFFFFFFu;
    storeLittleEndian(digits.text, word);
    digits.count = (63 - std::countl_zero(marks)) / 8 + 1;
    digits.point = place;
    return 1 + writeDigits(out + 1, digits);
}

}  // namespace numberDigits

std::size_t writeNumberText(Single value, char* out) {
    std::uint64_t head;
    const std::size_t length = numberDigits::numberText(value, out, head);
    if (head != 0) storeLittleEndian(out, head);
    return length;
}

}  // namespace tarvenox

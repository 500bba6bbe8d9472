// SPDX-License-Identifier: MIT
#pragma once
// A second, deliberately plain way to the number text, to check formatNumber
// against: the exact decimal expansion of the single as an array of decimal
// digits, then the rule step by step on digit strings. It shares nothing with
// the integer arithmetic of the real conversion.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace numberReference {

// Decimal digits, least significant first.
using DecimalDigits = std::vector<std::uint8_t>;

inline void multiplyBy(DecimalDigits& digits, std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (auto& digit : digits) {
        const std::uint64_t product = digit * factor + carry;
        digit = static_cast<std::uint8_t>(product % 10);
        carry = product / 10;
    }
    while (carry != 0) {
        digits.push_back(static_cast<std::uint8_t>(carry % 10));
        carry /= 10;
    }
}

// 2^0 .. 2^104 and 5^0 .. 5^149 as decimal digits, built once.
struct Powers {
    std::vector<DecimalDigits> twos;
    std::vector<DecimalDigits> fives;
    std::string addendPlaces;  // 922 * 2^-64 as its 64 places after the point

    Powers() {
        DecimalDigits value{1};
        for (int i = 0; i <= 104; ++i, multiplyBy(value, 2)) twos.push_back(value);
        value = {1};
        for (int i = 0; i <= 149; ++i, multiplyBy(value, 5)) fives.push_back(value);
        // 922 * 2^-64 = 922 * 5^64 / 10^64.
        DecimalDigits addend = fives[64];
        multiplyBy(addend, 922);
        addendPlaces.assign(64, '0');
        for (std::size_t i = 0; i < addend.size(); ++i) addendPlaces[63 - i] = static_cast<char>('0' + addend[i]);
    }
};

inline const Powers& powers() {
    static const Powers table;
    return table;
}

// Plain or exponent notation of the digit string d1...dn with the point at its place.
inline std::string notation(const std::string& digits, int point) {
    const int count = static_cast<int>(digits.size());
    std::string text;
    if (point <= 7 && count - point <= 7) {
        if (point >= count) {
            text = digits + std::string(point - count, '0');
        } else if (point > 0) {
            text = digits.substr(0, point) + "." + digits.substr(point);
        } else {
            text = "." + std::string(-point, '0') + digits;
        }
        return text;
    }
    text = digits.substr(0, 1);
    if (count > 1) text += "." + digits.substr(1);
    const int power = point - 1;
    text += power >= 0 ? "E+" : "E-";
    const int size = power >= 0 ? power : -power;
    text += static_cast<char>('0' + size / 10);
    text += static_cast<char>('0' + size % 10);
    return text;
}

inline void dropTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// The text after the sign column for a finite non-zero magnitude.
inline std::string finiteBody(std::uint32_t bits) {
    const std::uint32_t field = (bits >> 23) & 0xFF;
    const std::uint32_t fraction = bits & 0x7FFFFF;
    const std::uint64_t mantissa = field == 0 ? fraction : (fraction | 0x800000);
    const int exponent = field == 0 ? -149 : static_cast<int>(field) - 150;

    // a = expansion / 10^places exactly.
    DecimalDigits expansion = exponent >= 0 ? powers().twos[exponent] : powers().fives[-exponent];
    multiplyBy(expansion, mantissa);
    while (expansion.size() > 1 && expansion.back() == 0) expansion.pop_back();
    const int places = exponent >= 0 ? 0 : -exponent;
    std::string f;  // the digits of f = 0.d1 d2 ...
    for (auto it = expansion.rbegin(); it != expansion.rend(); ++it) f += static_cast<char>('0' + *it);
    int point = static_cast<int>(f.size()) - places;

    // f + 922 * 2^-64, exactly, digit by digit.
    std::string addend = powers().addendPlaces;
    const std::size_t width = std::max(f.size(), addend.size());
    f.resize(width, '0');
    addend.resize(width, '0');
    std::string sum(width, '0');
    int carry = 0;
    for (std::size_t i = width; i-- > 0;) {
        const int digit = (f[i] - '0') + (addend[i] - '0') + carry;
        sum[i] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    if (carry != 0) return "carry out of f";  // cannot happen for a single; shows up as a mismatch

    std::string digits = sum.substr(0, 16);
    dropTrailingZeros(digits);
    if (digits.size() > 7) {
        const bool up = digits[7] >= '5';
        digits.resize(7);
        if (up) {
            int i = 6;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits = "1";
                ++point;
            }
        }
    }
    dropTrailingZeros(digits);
    return notation(digits, point);
}

// The number text of any bit pattern.
inline std::string text(std::uint32_t bits) {
    const bool negative = (bits >> 31) != 0;
    const std::uint32_t magnitude = bits & 0x7FFFFFFF;
    if (magnitude == 0) return " 0";
    const std::string sign = negative ? "-" : " ";
    if ((magnitude >> 23) == 0xFF) {
        const std::uint32_t fraction = bits & 0x7FFFFF;
        const bool quiet = (fraction & 0x400000) != 0;
        std::string digits;
        if (fraction == 0) {
            digits = "1#INF";
        } else if (negative && quiet && fraction == 0x400000) {
            digits = "1#IND";
        } else {
            digits = quiet ? "1#QNAN" : "1#SNAN";
        }
        return sign + notation(digits, 1);
    }
    return sign + finiteBody(magnitude);
}

}  // namespace numberReference

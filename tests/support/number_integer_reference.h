// SPDX-License-Identifier: MIT
#pragma once
// The number text in integer arithmetic alone, computed exactly on the bits
// of the single: the form the program used before its number output did its
// scaling on the arithmetic unit, kept as a fast reference for the full sweep
// and the tests. Nothing here touches either unit.
//
// The digits are those of f + 922 * 2^-64 (a = f * 10^p, 0.1 <= f < 1), cut to
// sixteen, rounded half up at the eighth. Only the first eight digits of that
// sum matter, so the seven rounded digits are
//     floor(f * 10^7 + 1/2 + 922e7 * 2^-64)
// and that is what every path below computes, with integers only.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/arith/wide_integer.h"

namespace numberIntegerReference {
namespace detail {

using u128 = tarvenox::wide::u128;
using u64 = std::uint64_t;
using u32 = std::uint32_t;

// 1/2 + 922e7 * 2^-64 in units of 2^-64, and what is left of 2^64 after it.
constexpr u64 roundingAddend = (u64{1} << 63) + 9220000000ull;
constexpr u64 roundingComplement = (u64{1} << 63) - 9220000000ull;

constexpr u32 sevenDigitCarry = 10000000;

constexpr auto powersOfTen = [] {
    std::array<u64, 20> table{};
    u64 value = 1;
    for (auto& entry : table) {
        entry = value;
        value *= 10;
    }
    return table;
}();

// 5^0 .. 5^55; 5^55 is the largest below 2^128.
constexpr auto powersOfFive = [] {
    std::array<u128, 56> table{};
    u128 value = 1;
    for (auto& entry : table) {
        entry = value;
        value *= 5;
    }
    return table;
}();

// A decimal expansion m * 5^j with j places has at most 16 digits when
// m <= shortLimit[j]; with 16 digits or fewer the added 922 * 2^-64 can never
// turn a digit, so plain integer rounding is exact.
constexpr int shortPlaces = 22;
constexpr auto shortLimit = [] {
    std::array<u64, shortPlaces + 1> table{};
    for (int places = 0; places <= shortPlaces; ++places) {
        table[places] = static_cast<u64>((powersOfTen[16] - 1) / powersOfFive[places]);
    }
    return table;
}();

constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The value is 0.d1...dn * 10^point; digits holds d1...dn, no trailing zero.
struct Rounded {
    u32 digits;
    int point;
};

inline int decimalLength(u64 value) {
    const int guess = ((64 - std::countl_zero(value)) * 1233) >> 12;
    return guess + (value >= powersOfTen[guess]);
}

// floor(x * log10(2)) for the exponents of a single.
constexpr int floorLog10Pow2(int x) { return (x * 78913) >> 18; }

// Writes the count lowest decimal digits of value, leading zeros included.
inline void writeDigits(char* out, u32 value, int count) {
    char* end = out + count;
    while (count >= 2) {
        const u32 pair = value % 100;
        value /= 100;
        end -= 2;
        std::memcpy(end, digitPairs + 2 * pair, 2);
        count -= 2;
    }
    if (count != 0) *--end = static_cast<char>('0' + value);
}

inline Rounded finish(u32 digits, int point) {
    if (digits == sevenDigitCarry) return {1, point + 1};
    while (digits % 10 == 0) digits /= 10;
    return {digits, point};
}

// a = m * 2^e with a decimal expansion of at most 16 digits: whole numbers
// below 10^16 and fractions with few places, such as clock differences.
inline bool roundShortDecimal(u32 mantissa, int exponent, Rounded& result) {
    u64 expansion;
    int places;
    if (exponent >= 0) {
        if (exponent > 29) return false;
        expansion = u64{mantissa} << exponent;
        if (expansion >= powersOfTen[16]) return false;
        places = 0;
    } else {
        const int trailing = std::countr_zero(mantissa);
        if (trailing >= -exponent) {
            expansion = mantissa >> -exponent;
            places = 0;
        } else {
            mantissa >>= trailing;
            places = -(exponent + trailing);
            if (places > shortPlaces || mantissa > shortLimit[places]) return false;
            expansion = mantissa * static_cast<u64>(powersOfFive[places]);
        }
    }
    const int length = decimalLength(expansion);
    if (length <= 7) {
        result = finish(static_cast<u32>(expansion), length - places);
        return true;
    }
    const u64 unit = powersOfTen[length - 7];
    result = finish(static_cast<u32>((expansion + unit / 2) / unit), length - places);
    return true;
}

// Whether m * 2^e >= 10^k. Only asked when 10^k lies in the binary octave of
// the value, which keeps every product below 2^115.
inline bool atLeastPowerOfTen(u32 mantissa, int exponent, int k) {
    if (k >= 0) {
        if (exponent >= k) return (u128{mantissa} << (exponent - k)) >= powersOfFive[k];
        return u128{mantissa} >= (powersOfFive[k] << (k - exponent));
    }
    const int shift = -exponent + k;  // m * 5^-k against 2^shift
    if (shift <= 0) return true;
    return u128{mantissa} * powersOfFive[-k] >= (u128{1} << shift);
}

// floor(m * 2^e * 10^q + 1/2 + 922e7 * 2^-64) for q >= 0, the result below 10^7 + 1.
inline u32 roundScaledUp(u32 mantissa, int exponent, int q) {
    const u128 five = powersOfFive[q];
    const u128 lowProduct = u128{mantissa} * static_cast<u64>(five);
    const u128 highProduct = u128{mantissa} * static_cast<u64>(five >> 64);
    const u128 low = lowProduct + (highProduct << 64);
    u64 high = static_cast<u64>(highProduct >> 64) + (low < lowProduct);
    // m * 10^q * 2^e in units of 2^-64 is (high:low) * 2^shift.
    const int shift = exponent + q + 64;
    if (shift >= 64) return static_cast<u32>(low << (shift - 64));  // a whole number
    if (shift >= 0) return static_cast<u32>(((low << shift) + roundingAddend) >> 64);
    const u128 sum = low + (u128{roundingAddend} << -shift);
    high += sum < low;
    const int drop = 64 - shift;
    return static_cast<u32>((sum >> drop) | (u128{high} << (128 - drop)));
}

// floor(m * 2^e / 10^k + 1/2 + 922e7 * 2^-64) for k >= 1.
inline u32 roundScaledDown(u32 mantissa, int exponent, int k) {
    const int twos = exponent - k;
    const u128 numerator = twos >= 0 ? u128{mantissa} << twos : u128{mantissa};
    const u128 denominator = twos >= 0 ? powersOfFive[k] : powersOfFive[k] << -twos;
    u128 quotient;
    u128 remainder;
    if ((numerator >> 64) == 0 && (denominator >> 64) == 0) {
        quotient = static_cast<u64>(numerator) / static_cast<u64>(denominator);
        remainder = static_cast<u64>(numerator) % static_cast<u64>(denominator);
    } else {
        quotient = numerator / denominator;
        remainder = numerator % denominator;
    }
    // Up when remainder / denominator >= complement / 2^64, compared in 192 bits.
    const u128 lowPart = u128{roundingComplement} * static_cast<u64>(denominator);
    const u128 highPart = u128{roundingComplement} * static_cast<u64>(denominator >> 64);
    const u64 boundLow = static_cast<u64>(lowPart);
    const u128 boundHigh = (lowPart >> 64) + highPart;
    const bool up = remainder > boundHigh || (remainder == boundHigh && boundLow == 0);
    return static_cast<u32>(quotient) + up;
}

inline Rounded roundExactly(u32 mantissa, int exponent) {
    const int binaryPlace = 31 - std::countl_zero(mantissa) + exponent;  // floor(log2 a)
    int decimalPlace = floorLog10Pow2(binaryPlace);                    // floor(log10 a), or one less
    if (floorLog10Pow2(binaryPlace + 1) > decimalPlace && atLeastPowerOfTen(mantissa, exponent, decimalPlace + 1)) {
        ++decimalPlace;
    }
    const int point = decimalPlace + 1;
    const int q = 7 - point;
    return finish(q >= 0 ? roundScaledUp(mantissa, exponent, q) : roundScaledDown(mantissa, exponent, -q), point);
}

inline std::size_t writeNonFinite(char* out, u32 bits) {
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

// After the sign column: plain notation or exponent notation.
inline std::size_t writeRounded(char* out, Rounded rounded) {
    const int count = decimalLength(rounded.digits);
    const int point = rounded.point;
    if (point <= 7 && count - point <= 7) {
        if (point >= count) {
            writeDigits(out, rounded.digits, count);
            std::memset(out + count, '0', point - count);
            return point;
        }
        if (point > 0) {
            const u32 unit = static_cast<u32>(powersOfTen[count - point]);
            writeDigits(out, rounded.digits / unit, point);
            out[point] = '.';
            writeDigits(out + point + 1, rounded.digits % unit, count - point);
            return count + 1;
        }
        out[0] = '.';
        std::memset(out + 1, '0', -point);
        writeDigits(out + 1 - point, rounded.digits, count);
        return 1 - point + count;
    }
    const u32 unit = static_cast<u32>(powersOfTen[count - 1]);
    out[0] = static_cast<char>('0' + rounded.digits / unit);
    std::size_t length = 1;
    if (count > 1) {
        out[1] = '.';
        writeDigits(out + 2, rounded.digits % unit, count - 1);
        length = count + 1;
    }
    const int power = point - 1;
    out[length] = 'E';
    out[length + 1] = power >= 0 ? '+' : '-';
    writeDigits(out + length + 2, static_cast<u32>(power >= 0 ? power : -power), 2);
    return length + 4;
}

}  // namespace detail

// The number text of the bit pattern into out (room for 13 characters); its length.
inline std::size_t writeText(std::uint32_t bits, char* out) {
    using namespace detail;
    const u32 magnitude = bits & 0x7FFFFFFF;
    if (magnitude == 0) {
        out[0] = ' ';
        out[1] = '0';
        return 2;
    }
    out[0] = (bits >> 31) != 0 ? '-' : ' ';
    const u32 field = magnitude >> 23;
    if (field == 0xFF) return 1 + writeNonFinite(out + 1, bits);
    const u32 mantissa = field == 0 ? magnitude : (magnitude & 0x007FFFFF) | 0x00800000;
    const int exponent = field == 0 ? -149 : static_cast<int>(field) - 150;

    // Whole numbers below 10^7, the counter values: their digits as they are.
    if (exponent <= 0 && exponent > -24 && (mantissa & ((u32{1} << -exponent) - 1)) == 0) {
        const u32 whole = mantissa >> -exponent;
        if (whole < sevenDigitCarry) {
            const int count = decimalLength(whole);
            writeDigits(out + 1, whole, count);
            return 1 + count;
        }
    }
    Rounded rounded;
    if (!roundShortDecimal(mantissa, exponent, rounded)) rounded = roundExactly(mantissa, exponent);
    return 1 + writeRounded(out + 1, rounded);
}


inline std::string text(std::uint32_t bits) {
    char out[13];
    return {out, writeText(bits, out)};
}

}  // namespace numberIntegerReference

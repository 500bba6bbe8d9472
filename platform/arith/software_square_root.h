// SPDX-License-Identifier: MIT
#pragma once
// The square root, inline for a positive normal value. A significand of 24
// bits (a loaded single) takes the double root and one step on its exact
// residual, rounded as it stands. Any other: the 64-bit integer root of the
// significand widened to 128 bits, from a reciprocal-root table refined by
// two Newton steps and one step on the root itself, all in multiplications,
// then made exact on the remainder; the remainder decides the rounding (a
// root is never a tie). Zeros, denormals, negative values,
// infinities and NaNs go out of line (software_square_root.cpp). Included by
// software_unit.h.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/arith/double_conversion.h"
#include "platform/arith/software_format.h"

namespace tarvenox::software {

namespace format {

using wide::i128;

WorkingValue squareRootSpecial(WorkingValue value);
// The root nearest to the estimate such that 0 <= n - root^2 <= 2 root; rest
// is n - root^2 (modulo 2^128) on the way in and on the way out.
std::uint64_t correctedRoot(std::uint64_t root, u128& rest);

constexpr std::uint64_t integerRootOf(std::uint64_t n) {
    std::uint64_t root = 0;
    for (int bit = 31; bit >= 0; --bit) {
        std::uint64_t candidate = root | (1ull << bit);
        if (candidate * candidate <= n) root = candidate;
    }
    return root;
}

// 1/sqrt(x) x 2^15 at the midpoints of the 768 intervals the top ten bits of
// x = high / 2^64 in [1/4, 1) fall in: about 10 good bits.
inline constexpr auto reciprocalRootTable = [] {
    std::array<std::uint16_t, 768> table{};
    for (std::uint64_t index = 256; index < 1024; ++index)
        table[index - 256] = std::uint16_t(integerRootOf((1ull << 41) / (2 * index + 1)));
    return table;
}();

// floor(sqrt(n)) of n = high x 2^64 + low in [2^126, 2^128), with n - root^2.
[[gnu::always_inline]] inline std::uint64_t integerSquareRoot(std::uint64_t high, std::uint64_t low,
                                                              u128& remainder) {
    // w ~ 1/sqrt(x) in (1, 2]; each Newton step w (3 - x w^2) / 2 doubles
    // its good bits and stays below the true value.
    std::uint64_t w0 = reciprocalRootTable[(high >> 54) - 256];             // x 2^15
    std::uint64_t v0 = (3ull << 62) - (high >> 32) * (w0 * w0);             // (3 - x w^2) x 2^62
    std::uint64_t w1 = (w0 * (v0 >> 32)) >> 16;                             // x 2^30, about 19 bits
    std::uint64_t v1 = (3ull << 60) - std::uint64_t(wide::productOf(high, w1 * w1) >> 64);  // x 2^60
    std::uint64_t w2 = std::uint64_t(wide::productOf(w1, v1) >> 29);         // x 2^62, about 37 bits
    // The root x w, then one step on the root with the residual:
    // s + (n - s^2) w / 2, good to about a unit.
    std::uint64_t s = std::uint64_t(wide::productOf(high, w2) >> 62);
    u128 n = (u128(high) << 64) | low;
    auto residual = std::int64_t(i128(n - wide::productOf(s, s)) >> 32);
    auto step = std::int64_t(wide::signedProductOf(residual, std::int64_t(w2)) >> 95);
    std::uint64_t root = s + std::uint64_t(step);
    if (step > 0 && root < s) [[unlikely]]
        root = ~0ull;
    // The estimate is the root or one below it; any other is corrected
    // further, so that always 0 <= n - root^2 <= 2 root.
    u128 rest = n - wide::productOf(root, root);
    u128 twiceRoot = u128(root) << 1;
    bool below = rest > twiceRoot;
    rest -= below ? twiceRoot + 1 : 0;
    root += below;
    if (i128(rest) < 0 || rest > (u128(root) << 1)) [[unlikely]]
        root = correctedRoot(root, rest);
    remainder = u128(rest);
    return root;
}

// sqrt(n) of n = x 2^102 rounded to 64 bits, x < 2^26 a whole number of at
// least 2^24; inexact unless x is a square. The double root r of x is within
// a half unit of its 53rd bit; its residual x 2^80 - (r 2^40)^2 is small
// enough for 64 bits, and one step on it, residual / 2r, lands within 2^-38
// of the true root. No such root lies nearer than 2^-25 to a whole number or
// to half way between two (the test tries every x it is given), so the step
// rounded is the root rounded, and no remainder is needed. The step's factor
// comes from a division by x, not by r, so that it runs beside the root; the
// step itself is one integer product, so the root waits on no conversion of
// the residual back to a double.
[[gnu::always_inline]] inline std::uint64_t shortSquareRoot(std::uint64_t x, bool& inexact) {
    const double whole = doubleOf(std::int64_t(x));
    const double root = std::sqrt(whole);  // in [2^12, 2^13)
    const double inverse = 0x1p74 / whole;
    // r 2^40: the double's 53 bits as a whole number.
    const std::uint64_t top = (std::bit_cast<std::uint64_t>(root) & ((1ull << 52) - 1)) | (1ull << 52);
    // x 2^80 - top^2 is a multiple of 2^64 away from -top^2, and below 2^55 in size.
    const auto residual = std::int64_t(0 - top * top);
    // The factor 2^74 / sqrt(x) = 2^104 x 2^10 / top, in (2^61, 2^62]: the
    // step in units of the 64-bit root, residual 2^10 / top, is residual x
    // factor / 2^104, rounded as the floor of it plus a half, taken from the
    // product's high word.
    const auto factor = truncatedOf(root * inverse);
    const auto high = std::int64_t(std::uint64_t(wide::signedProductOf(residual, factor) >> 64));
    inexact = residual != 0;
    return (top << 11) + std::uint64_t((high + (std::int64_t(1) << 39)) >> 40);
}

}  // namespace format

[[gnu::always_inline]] inline WorkingValue squareRoot(WorkingValue value) {
    using namespace format;
    int exponent = biasedExponentOf(value);
    if (!ordinary(value) || signOf(value) || !(value.significand & leadingBit)) [[unlikely]]
        return squareRootSpecial(value);
    int unbiased = exponent - exponentBias;
    std::uint64_t significand = value.significand;
    // Arithmetic on the exponent's parity rather than a choice: the parity
    // of varied operands is a branch the processor cannot foresee.
    auto odd = unsigned(unbiased & 1);
    int resultExponent = (unbiased >> 1) + exponentBias;
    if ((significand & ((1ull << 40) - 1)) == 0) {
        bool inexact;
        std::uint64_t root = shortSquareRoot((significand >> 40) << (1 + odd), inexact);
        if (inexact) raiseFlags(precisionFlag);
        return pack(false, resultExponent, root);
    }
    // n = significand x 2^63 for an even exponent, x 2^64 for an odd one: n in [2^126, 2^128).
    std::uint64_t high = significand >> (1 - odd);
    std::uint64_t low = (significand << 63) & (std::uint64_t(odd) - 1);
    u128 remainder;
    std::uint64_t root = integerSquareRoot(high, low, remainder);
    if (remainder != 0) raiseFlags(precisionFlag);
    // Up when the root lies above half way, n - root^2 > root (never a tie);
    // as a sum, for the same reason as the parity.
    bool up = remainder > root;
    root += up;
    if (up && root == 0) [[unlikely]] {
        root = leadingBit;
        ++resultExponent;
    }
    return pack(false, resultExponent, root);
}

}  // namespace tarvenox::software

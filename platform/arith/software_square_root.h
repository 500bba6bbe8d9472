#pragma once
// The square root, inline for a positive normal value: the 64-bit integer
// root of the significand widened to 128 bits, from a reciprocal-root table
// refined by two Newton steps and one step on the root itself, all in
// multiplications, then made exact on the remainder; the remainder decides
// the rounding (a root is never a tie). Zeros, denormals, negative values,
// infinities and NaNs go out of line (software_square_root.cpp). Included by
// software_unit.h.
#include <array>
#include <cstdint>

#include "platform/arith/software_format.h"

namespace tarvenox::software {

namespace format {

using i128 = __int128;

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
    std::uint64_t v1 = (3ull << 60) - std::uint64_t((u128(high) * (w1 * w1)) >> 64);  // x 2^60
    std::uint64_t w2 = std::uint64_t((u128(w1) * v1) >> 29);                // x 2^62, about 37 bits
    // The root x w, then one step on the root with the residual:
    // s + (n - s^2) w / 2, good to about a unit.
    std::uint64_t s = std::uint64_t((u128(high) * w2) >> 62);
    u128 n = (u128(high) << 64) | low;
    auto residual = std::int64_t(i128(n - u128(s) * s) >> 32);
    auto step = std::int64_t((i128(residual) * std::int64_t(w2)) >> 95);
    std::uint64_t root = s + std::uint64_t(step);
    if (step > 0 && root < s) [[unlikely]]
        root = ~0ull;
    // The estimate is the root or one below it; any other is corrected
    // further, so that always 0 <= n - root^2 <= 2 root.
    u128 rest = n - u128(root) * root;
    u128 twiceRoot = u128(root) << 1;
    bool below = rest > twiceRoot;
    rest -= below ? twiceRoot + 1 : 0;
    root += below;
    if (i128(rest) < 0 || rest > (u128(root) << 1)) [[unlikely]]
        root = correctedRoot(root, rest);
    remainder = u128(rest);
    return root;
}

}  // namespace format

[[gnu::always_inline]] inline WorkingValue squareRoot(WorkingValue value) {
    using namespace format;
    int exponent = biasedExponentOf(value);
    if (!ordinary(value) || signOf(value) || !(value.significand & leadingBit)) [[unlikely]]
        return squareRootSpecial(value);
    int unbiased = exponent - exponentBias;
    std::uint64_t significand = value.significand;
    // n = significand x 2^63 for an even exponent, x 2^64 for an odd one: n in [2^126, 2^128).
    std::uint64_t high = (unbiased & 1) ? significand : significand >> 1;
    std::uint64_t low = (unbiased & 1) ? 0 : significand << 63;
    u128 remainder;
    std::uint64_t root = integerSquareRoot(high, low, remainder);
    int resultExponent = (unbiased >> 1) + exponentBias;
    if (remainder != 0) {
        raiseFlags(precisionFlag);
        if (remainder > root && ++root == 0) {
            root = leadingBit;
            ++resultExponent;
        }
    }
    return pack(false, resultExponent, root);
}

}  // namespace tarvenox::software

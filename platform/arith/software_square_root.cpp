// Square root: the 64-bit integer root of the significand widened to 128
// bits, by Newton steps from a small table, then made exact by comparing
// squares; the remainder decides the rounding (a root is never a tie).
#include <array>

#include "platform/arith/software_format.h"

namespace tarvenox::software {

using namespace format;

namespace {

constexpr std::uint64_t integerRoot(std::uint64_t n) {
    std::uint64_t root = 0;
    for (int bit = 31; bit >= 0; --bit) {
        std::uint64_t candidate = root | (1ull << bit);
        if (candidate * candidate <= n) root = candidate;
    }
    return root;
}

// Roots of the midpoints of the 192 intervals the top byte of a value in
// [2^62, 2^64) falls in, as 32-bit values: about 8 good bits.
constexpr auto rootTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint64_t index = 64; index < 256; ++index)
        table[index] = std::uint32_t(integerRoot((index << 56) + (1ull << 55)));
    return table;
}();

// One step (s + n / s) / 2 on the 128-bit n; never below the true root.
inline std::uint64_t newtonStep(std::uint64_t high, std::uint64_t low, std::uint64_t estimate) {
    u128 quotient;
    if (high < estimate) [[likely]] {
        std::uint64_t remainder;
        quotient = divideWide(high, low, estimate, remainder);
    } else {
        quotient = ((u128(high) << 64) | low) / estimate;
    }
    u128 next = (u128(estimate) + quotient) >> 1;
    return next > ~0ull ? ~0ull : std::uint64_t(next);
}

}  // namespace

WorkingValue squareRoot(WorkingValue value) {
    int exponent = biasedExponentOf(value);
    bool sign = signOf(value);
    if (exponent == specialExponent) {
        if (isNaN(value)) return propagateNaN(value);
        if (!sign) return value;
        statusFlags |= invalidFlag;
        return defaultNaN();
    }
    if (isZero(value)) return value;  // the root of -0 is -0
    if (sign) {
        statusFlags |= invalidFlag;
        return defaultNaN();
    }
    std::uint64_t significand = value.significand;
    if (exponent == 0) {
        statusFlags |= denormalFlag;
        Unpacked u = unpackDenormal(value);
        exponent = u.exponent;
        significand = u.significand;
    }
    int unbiased = exponent - exponentBias;
    // n = significand x 2^63 for an even exponent, x 2^64 for an odd one: n in [2^126, 2^128).
    std::uint64_t high = (unbiased & 1) ? significand : significand >> 1;
    std::uint64_t low = (unbiased & 1) ? 0 : significand << 63;
    std::uint64_t small = rootTable[high >> 56];
    small = (small + high / small) >> 1;  // about 17 bits
    std::uint64_t root = small >= (1ull << 32) ? ~0ull : small << 32;
    root = newtonStep(high, low, root);  // about 35 bits
    root = newtonStep(high, low, root);  // beyond 64
    u128 n = (u128(high) << 64) | low;
    while (u128(root) * root > n) --root;
    while (root != ~0ull && u128(root + 1) * (root + 1) <= n) ++root;
    u128 remainder = n - u128(root) * root;
    int resultExponent = (unbiased >> 1) + exponentBias;
    if (remainder != 0) {
        statusFlags |= precisionFlag;
        if (remainder > root) {
            if (++root == 0) {
                root = leadingBit;
                ++resultExponent;
            }
        }
    }
    return pack(false, resultExponent, root);
}

}  // namespace tarvenox::software

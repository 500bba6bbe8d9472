// SPDX-License-Identifier: MIT
#pragma once
// Three forms of the program's own, from singles to a single, a comparison
// or an integer, with no working value in between: the timed loops' counter
// step (load, add, store), range test (two loads, compare) and colour slots
// (load, round). Each gives the result and the flags of the composition it
// stands for, for the operands that need no rounding before the last step;
// for any other it answers false and the caller runs the composition.
// Included by software_unit.h.
#include <cstdint>

#include "platform/arith/software_format.h"

namespace tarvenox::software::format {

// store(add(load(left), right)) for two normal singles of one sign whose
// exponents lie within 39 of each other: their sum then holds at most 64
// bits, exact in the working format, so only the store rounds. Not an
// overflow of the single range either.
[[gnu::always_inline]] inline bool addNormalSingles(std::uint32_t left, std::uint32_t right, std::uint32_t& sum) {
    if (isSpecialOrTinySingle(left) || isSpecialOrTinySingle(right) || ((left ^ right) >> 31) != 0) [[unlikely]]
        return false;
    const unsigned leftField = (left >> 23) & 0xFF, rightField = (right >> 23) & 0xFF;
    const bool rightLarger = rightField > leftField;
    const unsigned field = rightLarger ? rightField : leftField;
    const unsigned gap = field - (rightLarger ? leftField : rightField);
    if (gap > 39) [[unlikely]]
        return false;
    const std::uint64_t larger = ((rightLarger ? right : left) & 0x7FFFFF) | 0x800000;
    const std::uint64_t smaller = ((rightLarger ? left : right) & 0x7FFFFF) | 0x800000;
    // In units of the smaller one's last bit, below 2^64 (a carry out of the
    // larger one's 24 bits only where the gap is below 24).
    const std::uint64_t whole = (larger << gap) + smaller;
    const unsigned carry = unsigned(whole >> (24 + gap));
    const unsigned shift = gap + carry;  // at least 1
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // To nearest, ties to even: 2^23 to 2^24, the last a carry into the
    // exponent, which the sum of the fields below takes as it comes.
    const std::uint64_t kept = (whole + (half - 1) + ((whole >> shift) & 1)) >> shift;
    const std::uint32_t magnitude = ((field + carry - 1) << 23) + std::uint32_t(kept);
    if ((magnitude >> 23) == 0xFF) [[unlikely]]
        return false;
    if ((whole & ((half << 1) - 1)) != 0) raiseFlags(precisionFlag);
    sum = (left & 0x80000000u) | magnitude;
    return true;
}

// compareValues(load(left), load(right)) for two normal singles: no flag,
// and their bits order them once a negative one's magnitude bits are turned
// over.
[[gnu::always_inline]] inline bool compareNormalSingles(std::uint32_t left, std::uint32_t right, Comparison& result) {
    if (isSpecialOrTinySingle(left) || isSpecialOrTinySingle(right)) [[unlikely]]
        return false;
    const auto key = [](std::uint32_t bits) {
        return std::int32_t(bits ^ (std::uint32_t(std::int32_t(bits) >> 31) >> 1));
    };
    const std::int32_t a = key(left), b = key(right);
    result = a < b ? Comparison::less : a == b ? Comparison::equal : Comparison::greater;
    return true;
}

// roundToInt16(load(value)) for a whole single of magnitude 1 to 32767:
// exact, no flag.
[[gnu::always_inline]] inline bool roundWholeSingle(std::uint32_t value, std::int16_t& result) {
    const unsigned unbiased = ((value >> 23) & 0xFF) - 127;
    if (unbiased >= 15 || (value << (9 + unbiased)) != 0) [[unlikely]]
        return false;
    const auto whole = std::int32_t(((value & 0x7FFFFF) | 0x800000) >> (23 - unbiased));
    result = std::int16_t((value >> 31) != 0 ? -whole : whole);
    return true;
}

}  // namespace tarvenox::software::format

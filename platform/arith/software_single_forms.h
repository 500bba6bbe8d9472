// SPDX-License-Identifier: MIT
#pragma once
// Three forms of the program's own, from singles to a single, a comparison
// or an integer, with no working value in between: the timed loops' counter
// step (load, add, store), range test (two loads, compare) and colour slots
// (load, round). Each gives the result and the flags of the composition it
// stands for, for the operands that need no rounding before the last step;
// for any other it answers false and the caller runs the composition.
// Included by software_unit.h, after the operations it composes.
#include <bit>
#include <cstdint>

#include "platform/arith/software_format.h"

namespace tarvenox::software::format {

// store(add(load(left), right)) for two normal singles whose exponents lie
// within 29 of each other, with a normal single as their sum: the sum is then
// exact in the working format, so only the store rounds it, and exact as a
// double too, so the processor's own rounding of that double to a single
// (to nearest, ties to even, as the store) is the stored result.
[[gnu::always_inline]] inline bool addNormalSingles(std::uint32_t left, std::uint32_t right, std::uint32_t& sum) {
    const unsigned leftField = (left >> 23) & 0xFF, rightField = (right >> 23) & 0xFF;
    if (isSpecialOrTinySingle(left) || isSpecialOrTinySingle(right) || leftField - rightField + 29 > 58) [[unlikely]]
        return false;
    const double exact = double(std::bit_cast<float>(left)) + double(std::bit_cast<float>(right));
    const float rounded = float(exact);
    const auto bits = std::bit_cast<std::uint32_t>(rounded);
    if (isSpecialOrTinySingle(bits)) [[unlikely]]  // zero, below the normal range, or beyond it
        return false;
    if (double(rounded) != exact) raiseFlags(precisionFlag);
    sum = bits;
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

// roundToInt16(load(value)) for a whole single of magnitude up to 32767 (a
// zero of either sign among them): exact, no flag. A denormal is no whole
// number here, so it goes to the composition, which raises its flag.
[[gnu::always_inline]] inline bool roundWholeSingle(std::uint32_t value, std::int16_t& result) {
    const auto number = std::bit_cast<float>(value);
    if (!(number >= -32767.0f && number <= 32767.0f)) [[unlikely]]  // a NaN fails too
        return false;
    const auto whole = std::int32_t(number);
    if (float(whole) != number) [[unlikely]]
        return false;
    result = std::int16_t(whole);
    return true;
}

}  // namespace tarvenox::software::format

namespace tarvenox::software {

// The three forms whole, for any operands, with no tests made around them
// (the checked operations make those: software_checked.h).
inline Single addStored(Single left, Single right) {
    std::uint32_t sum;
    if (format::addNormalSingles(left.bits, right.bits, sum)) return Single{sum};
    return software::store(software::add(software::load(left), right));
}
inline Comparison compareSingles(Single left, Single right) {
    Comparison result;
    if (format::compareNormalSingles(left.bits, right.bits, result)) return result;
    return software::compareValues(software::load(left), software::load(right));
}
inline std::int16_t roundSingleToInt16(Single value) {
    std::int16_t result;
    if (format::roundWholeSingle(value.bits, result)) return result;
    return software::roundToInt16(software::load(value));
}

}  // namespace tarvenox::software

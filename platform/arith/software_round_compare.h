// SPDX-License-Identifier: MIT
#pragma once
// roundToInt16 and compareValues inline for their common cases, which raise
// no flag; every other operand goes out of line
// (software_integer_rounding.cpp, software_compare.cpp). Included by
// software_unit.h.
#include "platform/arith/software_format.h"

namespace tarvenox::software {

namespace format {

std::int16_t roundToInt16Rest(WorkingValue value);
Comparison compareValuesRest(WorkingValue left, WorkingValue right);

}  // namespace format

// A whole number of magnitude 1 to 32767 (a colour table's entry) is exact.
[[gnu::always_inline]] inline std::int16_t roundToInt16(WorkingValue value) {
    const int unbiased = biasedExponentOf(value) - format::exponentBias;
    if (static_cast<unsigned>(unbiased) < 15 && (value.significand << (unbiased + 1)) == 0) [[likely]] {
        const auto whole = static_cast<std::int32_t>(value.significand >> (63 - unbiased));
        return static_cast<std::int16_t>(signOf(value) ? -whole : whole);
    }
    return format::roundToInt16Rest(value);
}

// Two finite values with exponents in the normal range: by sign, then by
// exponent and significand.
[[gnu::always_inline]] inline Comparison compareValues(WorkingValue left, WorkingValue right) {
    using namespace format;
    if (ordinary(left) && ordinary(right)) [[likely]] {
        const bool leftSign = signOf(left);
        if (leftSign != signOf(right)) return leftSign ? Comparison::less : Comparison::greater;
        const unsigned leftField = biasedExponentOf(left), rightField = biasedExponentOf(right);
        if (leftField == rightField && left.significand == right.significand) return Comparison::equal;
        const bool leftLarger =
            leftField != rightField ? leftField > rightField : left.significand > right.significand;
        return leftLarger != leftSign ? Comparison::greater : Comparison::less;
    }
    return compareValuesRest(left, right);
}

}  // namespace tarvenox::software

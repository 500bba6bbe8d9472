// SPDX-License-Identifier: MIT
// Exact comparison of two working values, as the unit's FUCOM: -0 equals +0,
// a NaN on either side is unordered, a signaling one raises invalid.
// Unordered answers equal, as the native unit reads FUCOM's C3 (compareValues
// in arithmetic.h).
#include "platform/arith/software_round_compare.h"

namespace tarvenox::software {

using namespace format;

Comparison format::compareValuesRest(WorkingValue left, WorkingValue right) {
    if (isNaN(left) || isNaN(right)) {
        if (isSignalingNaN(left) || isSignalingNaN(right)) statusFlags |= invalidFlag;
        return Comparison::equal;
    }
    bool leftZero = isZero(left);
    bool rightZero = isZero(right);
    if ((!leftZero && biasedExponentOf(left) == 0) || (!rightZero && biasedExponentOf(right) == 0))
        statusFlags |= denormalFlag;
    if (leftZero && rightZero) return Comparison::equal;
    bool leftSign = signOf(left);
    bool rightSign = signOf(right);
    if (leftSign != rightSign) return leftSign ? Comparison::less : Comparison::greater;
    // Same sign: the bit layout orders magnitudes (denormals below normals).
    auto magnitude = [](WorkingValue v) { return (u128(v.signExponent & 0x7FFF) << 64) | v.significand; };
    u128 a = magnitude(left);
    u128 b = magnitude(right);
    if (a == b) return Comparison::equal;
    bool leftLarger = a > b;
    return leftLarger != leftSign ? Comparison::greater : Comparison::less;
}

}  // namespace tarvenox::software

// SPDX-License-Identifier: MIT
// Division: one 128 / 64-bit integer division gives the 64-bit quotient (by a
// single, the reciprocal's product does: software_format.h); the
// remainder against half the divisor decides the rounding.
#include "platform/arith/software_unit.h"

namespace tarvenox::software {

using namespace format;

// Takes the operand pairs that are not both ordinary. Each return narrows what the later tests can
// meet, so NaNs go first.
WorkingValue format::divideSpecial(WorkingValue left, WorkingValue right) {
    if (isNaN(left) || isNaN(right)) return propagateNaN(left, right);
    bool sign = signOf(left) != signOf(right);
    bool leftZero = isZero(left);
    bool rightZero = isZero(right);
    if ((isInfinity(left) && isInfinity(right)) || (leftZero && rightZero)) {
        statusFlags |= invalidFlag;
        return defaultNaN();
    }
    bool leftDenormal = !leftZero && biasedExponentOf(left) == 0;
    bool rightDenormal = !rightZero && biasedExponentOf(right) == 0;
    // Comes before the denormal flag, so a denormal over zero raises zero divide alone. Infinity
    // over zero passes on to a signed infinity with no flag.
    if (rightZero && !isInfinity(left)) {
        statusFlags |= zeroDivideFlag;
        return infinityValue(sign);
    }
    if (leftDenormal || rightDenormal) statusFlags |= denormalFlag;
    if (isInfinity(left) || rightZero) return infinityValue(sign);
    if (isInfinity(right) || leftZero) return zeroValue(sign);
    // Only finite nonzero operands get this far, so the divisor is not zero.
    Unpacked a = unpackFinite(left);
    Unpacked b = unpackFinite(right);
    return divideCore(sign, a.exponent, a.significand, b.exponent, b.significand);
}

void format::raisePrecisionUnlessWhole(std::uint64_t remainder, std::uint32_t divisor) {
    // A remainder of one or two whole divisors is still an exact division: for divisor 3,
    // remainders 0, 3 and 6 set nothing, 4 does. Doubled in 64 bits, since a divisor from 2^31 up
    // would wrap in 32.
    if (remainder != 0 && remainder != divisor && remainder != 2 * std::uint64_t(divisor)) statusFlags |= precisionFlag;
}

WorkingValue divideValues(WorkingValue left, WorkingValue right) {
    if (ordinary(left) && ordinary(right)) [[likely]]
        return divideCore(signOf(left) != signOf(right), biasedExponentOf(left), left.significand,
                          biasedExponentOf(right), right.significand);
    return divideSpecial(left, right);
}

}  // namespace tarvenox::software

// SPDX-License-Identifier: MIT
// Multiplication: one 64 x 64 -> 128-bit product, rounded once. A single
// operand needs no unpacking of its own.
#include "platform/arith/software_unit.h"

namespace tarvenox::software {

using namespace format;

// Normal finite operands go from multiplyValues straight to multiplyCore; the rest come here, as
// do those of the inline multiply by a single. NaNs are settled first, then infinity times zero,
// then the denormal bits, and last the infinite and zero results, which leaves finite non-zero
// operands for the core.
WorkingValue format::multiplySpecial(WorkingValue left, WorkingValue right) {
    if (isNaN(left) || isNaN(right)) return propagateNaN(left, right);
    bool sign = signOf(left) != signOf(right);
    bool leftZero = isZero(left);
    bool rightZero = isZero(right);
    if ((isInfinity(left) && rightZero) || (isInfinity(right) && leftZero)) {
        statusFlags |= invalidFlag;
        return defaultNaN();
    }
    // Raised before the infinity return, so a denormal times infinity still sets the bit.
    if (!leftZero && biasedExponentOf(left) == 0) statusFlags |= denormalFlag;
    if (!rightZero && biasedExponentOf(right) == 0) statusFlags |= denormalFlag;
    if (isInfinity(left) || isInfinity(right)) return infinityValue(sign);
    if (leftZero || rightZero) return zeroValue(sign);
    // Zeros must be gone by now: unpackDenormal counts leading zeros, which is undefined for 0.
    Unpacked a = unpackFinite(left);
    Unpacked b = unpackFinite(right);
    return multiplyCore(sign, a.exponent, a.significand, b.exponent, b.significand);
}

WorkingValue multiplyValues(WorkingValue left, WorkingValue right) {
    if (ordinary(left) && ordinary(right)) [[likely]]
        return multiplyCore(signOf(left) != signOf(right), biasedExponentOf(left), left.significand,
                            biasedExponentOf(right), right.significand);
    return multiplySpecial(left, right);
}

}  // namespace tarvenox::software

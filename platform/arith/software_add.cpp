// SPDX-License-Identifier: MIT
// Addition and subtraction: the smaller operand is aligned in a two-word
// window below the larger one; the bits shifted out beyond it only matter as
// a sticky bit for the one rounding at the 64th bit.
#include "platform/arith/software_unit.h"

namespace tarvenox::software {

using namespace format;

// Zeros, denormals, infinities and NaNs. The right operand's sign is
// already the one to add.
WorkingValue format::addSpecial(WorkingValue left, WorkingValue right) {
    if (isNaN(left) || isNaN(right)) return propagateNaN(left, right);
    if (isInfinity(left) || isInfinity(right)) {
        if (isInfinity(left) && isInfinity(right) && signOf(left) != signOf(right)) {
            statusFlags |= invalidFlag;
            return defaultNaN();
        }
        if (!isZero(left) && biasedExponentOf(left) == 0) statusFlags |= denormalFlag;
        if (!isZero(right) && biasedExponentOf(right) == 0) statusFlags |= denormalFlag;
        return isInfinity(left) ? left : right;
    }
    bool leftZero = isZero(left);
    bool rightZero = isZero(right);
    if (!leftZero && biasedExponentOf(left) == 0) statusFlags |= denormalFlag;
    if (!rightZero && biasedExponentOf(right) == 0) statusFlags |= denormalFlag;
    if (leftZero && rightZero) return zeroValue(signOf(left) && signOf(right));
    if (leftZero) return right;
    if (rightZero) return left;
    Unpacked a = unpackFinite(left);
    Unpacked b = unpackFinite(right);
    return addCore(a.sign, a.exponent, a.significand, b.sign, b.exponent, b.significand);
}

namespace {

inline WorkingValue addValuesSigned(WorkingValue left, WorkingValue right) {
    if (ordinary(left) && ordinary(right)) [[likely]]
        return addCore(signOf(left), biasedExponentOf(left), left.significand, signOf(right),
                       biasedExponentOf(right), right.significand);
    return addSpecial(left, right);
}

inline WorkingValue negated(WorkingValue v) {
    if (!isNaN(v)) v.signExponent ^= 0x8000;
    return v;
}

}  // namespace

WorkingValue addValues(WorkingValue left, WorkingValue right) { return addValuesSigned(left, right); }
WorkingValue subtractValues(WorkingValue left, WorkingValue right) { return addValuesSigned(left, negated(right)); }

}  // namespace tarvenox::software

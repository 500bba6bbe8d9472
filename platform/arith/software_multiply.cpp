// Multiplication: one 64 x 64 -> 128-bit product, rounded once. A single
// operand needs no unpacking of its own.
#include "platform/arith/software_format.h"

namespace tarvenox::software {

using namespace format;

namespace {

WorkingValue multiplySpecial(WorkingValue left, WorkingValue right) {
    if (isNaN(left) || isNaN(right)) return propagateNaN(left, right);
    bool sign = signOf(left) != signOf(right);
    bool leftZero = isZero(left);
    bool rightZero = isZero(right);
    if ((isInfinity(left) && rightZero) || (isInfinity(right) && leftZero)) {
        statusFlags |= invalidFlag;
        return defaultNaN();
    }
    if (!leftZero && biasedExponentOf(left) == 0) statusFlags |= denormalFlag;
    if (!rightZero && biasedExponentOf(right) == 0) statusFlags |= denormalFlag;
    if (isInfinity(left) || isInfinity(right)) return infinityValue(sign);
    if (leftZero || rightZero) return zeroValue(sign);
    Unpacked a = unpackFinite(left);
    Unpacked b = unpackFinite(right);
    return multiplyCore(sign, a.exponent, a.significand, b.exponent, b.significand);
}

}  // namespace

WorkingValue multiplyValues(WorkingValue left, WorkingValue right) {
    if (ordinary(left) && ordinary(right)) [[likely]]
        return multiplyCore(signOf(left) != signOf(right), biasedExponentOf(left), left.significand,
                            biasedExponentOf(right), right.significand);
    return multiplySpecial(left, right);
}

WorkingValue multiply(WorkingValue left, Single right) {
    if (!ordinary(left) || isSpecialOrTinySingle(right.bits)) [[unlikely]]
        return multiplySpecial(left, singleOperand(right.bits, left));
    SingleFields b = normalSingleFields(right.bits);
    return multiplyCore(signOf(left) != b.sign, biasedExponentOf(left), left.significand, b.exponent, b.significand);
}

}  // namespace tarvenox::software

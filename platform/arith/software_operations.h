// SPDX-License-Identifier: MIT
#pragma once
// The four operations in the program's operand form, working value op
// single, inline for the common case of two normal finite operands; zeros,
// denormals, infinities and NaNs go out of line (software_add.cpp,
// software_multiply.cpp, software_divide.cpp). Included by software_unit.h.
#include "platform/arith/software_format.h"

namespace tarvenox::software {

namespace format {

// Any operands; the right one's sign is already the one to add.
WorkingValue addSpecial(WorkingValue left, WorkingValue right);
WorkingValue multiplySpecial(WorkingValue left, WorkingValue right);
WorkingValue divideSpecial(WorkingValue left, WorkingValue right);

// left + (the single bits), both signs as they stand.
[[gnu::always_inline]] inline WorkingValue addSingleSigned(WorkingValue left, std::uint32_t bits) {
    if (!ordinary(left) || isSpecialOrTinySingle(bits)) [[unlikely]]
        return addSpecial(left, singleOperand(bits, left));
    SingleFields b = normalSingleFields(bits);
    return addCore(signOf(left), biasedExponentOf(left), left.significand, b.sign, b.exponent, b.significand);
}

}  // namespace format

[[gnu::always_inline]]
inline WorkingValue add(WorkingValue left, Single right) { return format::addSingleSigned(left, right.bits); }

[[gnu::always_inline]] inline WorkingValue subtract(WorkingValue left, Single right) {
    std::uint32_t bits = right.bits;
    if (((bits >> 23) & 0xFF) != 0xFF || (bits & 0x7FFFFF) == 0) bits ^= 0x80000000u;  // a NaN keeps its sign
    return format::addSingleSigned(left, bits);
}

[[gnu::always_inline]] inline WorkingValue multiply(WorkingValue left, Single right) {
    using namespace format;
    if (!ordinary(left) || isSpecialOrTinySingle(right.bits)) [[unlikely]]
        return multiplySpecial(left, singleOperand(right.bits, left));
    SingleFields b = normalSingleFields(right.bits);
    return multiplyCore(signOf(left) != b.sign, biasedExponentOf(left), left.significand, b.exponent, b.significand);
}

[[gnu::always_inline]] inline WorkingValue divide(WorkingValue left, Single right) {
    using namespace format;
    if (!ordinary(left) || isSpecialOrTinySingle(right.bits)) [[unlikely]]
        return divideSpecial(left, singleOperand(right.bits, left));
    SingleFields b = normalSingleFields(right.bits);
    return divideBySingleCore(signOf(left) != b.sign, biasedExponentOf(left), left.significand, b.exponent,
                              std::uint32_t(b.significand >> 40));
}

}  // namespace tarvenox::software

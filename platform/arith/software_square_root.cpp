// SPDX-License-Identifier: MIT
// The square root's rare operands: zeros, denormals, negative values,
// infinities and NaNs (software_square_root.h has the common case).
#include "platform/arith/software_unit.h"

namespace tarvenox::software {

using namespace format;

std::uint64_t format::correctedRoot(std::uint64_t root, u128& rest) {
    auto signedRest = i128(rest);
    while (signedRest < 0) {
        signedRest += 2 * i128(root) - 1;
        --root;
    }
    while (signedRest > 2 * i128(root)) {
        signedRest -= 2 * i128(root) + 1;
        ++root;
    }
    rest = u128(signedRest);
    return root;
}

WorkingValue format::squareRootSpecial(WorkingValue value) {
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
    // A denormal, or a value without its leading bit: brought to a normal
    // significand with the exponent below.
    if (exponent == 0) statusFlags |= denormalFlag;
    int shift = __builtin_clzll(value.significand);
    std::uint64_t significand = value.significand << shift;
    int unbiased = (exponent == 0 ? 1 : exponent) - shift - exponentBias;
    std::uint64_t high = (unbiased & 1) ? significand : significand >> 1;
    std::uint64_t low = (unbiased & 1) ? 0 : significand << 63;
    u128 remainder;
    std::uint64_t root = integerSquareRoot(high, low, remainder);
    int resultExponent = (unbiased >> 1) + exponentBias;  // always in the normal range
    if (remainder != 0) {
        statusFlags |= precisionFlag;
        if (remainder > root && ++root == 0) {
            root = leadingBit;
            ++resultExponent;
        }
    }
    return pack(false, resultExponent, root);
}

}  // namespace tarvenox::software

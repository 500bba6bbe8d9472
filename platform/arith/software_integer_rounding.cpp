// SPDX-License-Identifier: MIT
// Rounding to whole numbers: floorValue (toward minus infinity, the result
// stays a working value) and roundToInt16 (nearest, ties to even, into the
// 16-bit range or the integer indefinite 0x8000).
#include "platform/arith/software_unit.h"

namespace tarvenox::software {

using namespace format;

// Both functions split the significand at the binary point, 63 minus the unbiased exponent bits
// above its lowest bit, and record their status bits in the shared statusFlags. floorValue drops
// the fraction and moves a negative value one unit further down. roundToInt16Rest takes what the
// inline roundToInt16 does not settle and weighs the fraction against one half.
WorkingValue floorValue(WorkingValue value) {
    int exponent = biasedExponentOf(value);
    bool sign = signOf(value);
    if (exponent == specialExponent) return isNaN(value) ? propagateNaN(value) : value;
    if (isZero(value)) return value;
    if (exponent == 0) statusFlags |= denormalFlag;
    int unbiased = exponent - exponentBias;
    // From 2^63 up the lowest significand bit is worth at least 1, so there is no fraction; below,
    // fractionBits stays within 1 to 63.
    if (unbiased >= 63) return value;
    if (unbiased < 0) {
        statusFlags |= precisionFlag;
        return sign ? pack(true, exponentBias, leadingBit) : zeroValue(false);
    }
    int fractionBits = 63 - unbiased;
    std::uint64_t mask = (1ull << fractionBits) - 1;
    if ((value.significand & mask) == 0) return value;
    statusFlags |= precisionFlag;
    std::uint64_t whole = value.significand & ~mask;
    if (!sign) return pack(false, exponent, whole);
    whole += 1ull << fractionBits;
    // The sum wraps to 0 when the integer bits were all ones: -3.5 truncates to -3, and the added
    // unit makes it -4, one exponent higher.
    if (whole == 0) return pack(true, exponent + 1, leadingBit);
    return pack(true, exponent, whole);
}

std::int16_t format::roundToInt16Rest(WorkingValue value) {
    constexpr auto indefinite = std::int16_t(-32768);
    int exponent = biasedExponentOf(value);
    bool sign = signOf(value);
    if (exponent == specialExponent) {
        statusFlags |= invalidFlag;
        return indefinite;
    }
    if (isZero(value)) return 0;  // a denormal raises no denormal bit here
    int unbiased = exponent - exponentBias;
    if (unbiased >= 16) {
        statusFlags |= invalidFlag;
        return indefinite;
    }
    if (unbiased < -1) {
        statusFlags |= precisionFlag;
        return 0;
    }
    int fractionBits = 63 - unbiased;  // 48..64
    // Magnitudes from 0.5 to below 1 give 64 fraction bits, and a shift by 64 is undefined, hence
    // the separate case.
    std::uint64_t whole = fractionBits == 64 ? 0 : value.significand >> fractionBits;
    std::uint64_t lost = fractionBits == 64 ? value.significand : value.significand << (64 - fractionBits);
    if (lost > halfUnit || (lost == halfUnit && (whole & 1))) ++whole;
    // Checked after rounding: 32767.5 becomes 32768 and is invalid, while -32767.5 gives a valid
    // -32768.
    if (whole > (sign ? 32768u : 32767u)) {
        statusFlags |= invalidFlag;
        return indefinite;
    }
    if (lost != 0) statusFlags |= precisionFlag;
    return std::int16_t(sign ? -std::int32_t(whole) : std::int32_t(whole));
}

}  // namespace tarvenox::software

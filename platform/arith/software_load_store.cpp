// SPDX-License-Identifier: MIT
// Conversions between the program's singles and 16-bit integers and the
// working format: the rare cases of the load and the store
// (software_load_store.h has the common ones).
#include "platform/arith/software_unit.h"

namespace tarvenox::software {

using namespace format;

WorkingValue format::loadSpecialOrTiny(std::uint32_t bits) {
    unsigned exponent = (bits >> 23) & 0xFF;
    if (exponent == 0 && (bits & 0x7FFFFF) != 0) statusFlags |= denormalFlag;
    WorkingValue widened = widenSingle(bits);
    if (exponent == 0xFF && isNaN(widened)) return propagateNaN(widened);
    return widened;
}

namespace {

constexpr std::uint32_t singleSign(bool sign) { return sign ? 0x80000000u : 0u; }

// The bits below the single's 24 are weighed against half of the last kept one.
inline bool roundsUp(std::uint64_t kept, std::uint64_t lost, std::uint64_t half) {
    return lost > half || (lost == half && (kept & 1));
}

}  // namespace

Single format::storeSpecialValue(WorkingValue value) {
    bool sign = signOf(value);
    std::uint64_t significand = value.significand;
    if (isNaN(value)) {
        if (isSignalingNaN(value)) statusFlags |= invalidFlag;
        return Single{singleSign(sign) | 0x7FC00000u | std::uint32_t((significand >> 40) & 0x7FFFFF)};
    }
    return Single{singleSign(sign) | 0x7F800000u};
}

Single format::storeOutsideSingleRange(WorkingValue value) {
    bool sign = signOf(value);
    int exponent = biasedExponentOf(value);
    std::uint64_t significand = value.significand;
    if (significand == 0) return Single{singleSign(sign)};
    if (exponent == 0) {  // the unit raises no denormal bit for a store
        Unpacked u = unpackDenormal(value);
        exponent = u.exponent;
        significand = u.significand;
    }
    int singleExponent = exponent - exponentBias + 127;
    constexpr std::uint64_t lostMask = (1ull << 40) - 1;
    constexpr std::uint64_t half = 1ull << 39;
    if (singleExponent >= 1) {
        std::uint64_t kept = significand >> 40;
        std::uint64_t lost = significand & lostMask;
        if (lost != 0) {
            statusFlags |= precisionFlag;
            if (roundsUp(kept, lost, half) && ++kept == (1ull << 24)) {
                kept >>= 1;
                ++singleExponent;
            }
        }
        if (singleExponent >= 255) {
            statusFlags |= overflowFlag | precisionFlag;
            return Single{singleSign(sign) | 0x7F800000u};
        }
        return Single{singleSign(sign) | (std::uint32_t(singleExponent) << 23) | std::uint32_t(kept & 0x7FFFFF)};
    }
    // Below the normal range: tiny unless rounding with an unbounded exponent
    // reaches the smallest normal single.
    bool tiny = !(singleExponent == 0 && (significand >> 40) == 0xFFFFFF && (significand & lostMask) >= half);
    int shift = 40 + 1 - singleExponent;
    std::uint64_t kept = shift < 64 ? significand >> shift : 0;
    std::uint64_t lost;
    std::uint64_t halfAt;
    if (shift < 64) {
        lost = significand & ((1ull << shift) - 1);
        halfAt = 1ull << (shift - 1);
    } else if (shift == 64) {
        lost = significand;
        halfAt = halfUnit;
    } else {
        lost = 1;  // far below half of the smallest denormal
        halfAt = halfUnit;
    }
    if (lost != 0) {
        statusFlags |= precisionFlag;
        if (tiny) statusFlags |= underflowFlag;
        if (roundsUp(kept, lost, halfAt)) ++kept;
    }
    // A carry into bit 23 is the smallest normal single, encoded alike.
    return Single{singleSign(sign) | std::uint32_t(kept)};
}

WorkingValue int16ToValue(std::int16_t value) {
    if (value == 0) return zeroValue(false);
    bool sign = value < 0;
    std::uint64_t magnitude = sign ? std::uint64_t(-std::int64_t(value)) : std::uint64_t(value);
    int shift = __builtin_clzll(magnitude);
    return pack(sign, exponentBias + 63 - shift, magnitude << shift);
}

}  // namespace tarvenox::software

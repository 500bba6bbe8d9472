// SPDX-License-Identifier: MIT
#pragma once
// Loading a single (exact) and storing a working value (rounded to 24 bits),
// inline for the common case: a normal single in, a result in the normal
// single range out. Every other case is out of line
// (software_load_store.cpp). Included by software_unit.h.
#include "platform/arith/software_format.h"

namespace tarvenox::software {

namespace format {

// Zeros, denormals, infinities and NaNs as loaded.
WorkingValue loadSpecialOrTiny(std::uint32_t bits);

// A NaN or an infinity stored (biased exponent 0x7FFF).
Single storeSpecialValue(WorkingValue value);
// Zero and the values whose single exponent lies outside the normal range.
Single storeOutsideSingleRange(WorkingValue value);

}  // namespace format

[[gnu::always_inline]] inline WorkingValue load(Single value) {
    if (format::isSpecialOrTinySingle(value.bits)) [[unlikely]]
        return format::loadSpecialOrTiny(value.bits);
    format::SingleFields fields = format::normalSingleFields(value.bits);
    return format::pack(fields.sign, fields.exponent, fields.significand);
}

[[gnu::always_inline]] inline Single store(WorkingValue value) {
    using namespace format;
    int exponent = biasedExponentOf(value);
    if (exponent == specialExponent) [[unlikely]]
        return storeSpecialValue(value);
    int singleExponent = exponent - exponentBias + 127;
    std::uint64_t significand = value.significand;
    if (unsigned(singleExponent - 1) >= 254u || significand == 0) [[unlikely]]
        return storeOutsideSingleRange(value);
    std::uint32_t sign = signOf(value) ? 0x80000000u : 0u;
    // The bits below the single's 24 are weighed against half of the last kept one.
    constexpr std::uint64_t lostMask = (1ull << 40) - 1;
    constexpr std::uint64_t half = 1ull << 39;
    std::uint64_t kept = significand >> 40;
    std::uint64_t lost = significand & lostMask;
    if (lost != 0) {
        raiseFlags(precisionFlag);
        if ((lost > half || (lost == half && (kept & 1))) && ++kept == (1ull << 24)) {
            kept >>= 1;
            if (++singleExponent == 255) [[unlikely]] {
                statusFlags |= overflowFlag | precisionFlag;
                return Single{sign | 0x7F800000u};
            }
        }
    }
    return Single{sign | (std::uint32_t(singleExponent) << 23) | std::uint32_t(kept & 0x7FFFFF)};
}

}  // namespace tarvenox::software

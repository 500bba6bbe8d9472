// SPDX-License-Identifier: MIT
#pragma once
// Conversions between 64-bit integers and doubles for the software unit's
// double estimates. On 32-bit x86 the compiler makes them with x87
// instructions even when its doubles live in SSE2 registers (fild, and
// fistp under a changed control word), which would round by the program's
// control word and leave bits in its status word: there they are formed in
// SSE2 and integer steps. Elsewhere they are the plain conversions.
#include <bit>
#include <cstdint>

namespace tarvenox::software::format {

// v rounded to nearest, as the plain conversion rounds it.
[[gnu::always_inline]] inline double doubleOf(std::int64_t v) {
#if defined(__i386__)
    // The high half scaled (exact) and the low half (exact): one rounding.
    const auto low = std::uint32_t(std::uint64_t(v));
    return double(std::int32_t(std::uint64_t(v) >> 32)) * 0x1p32 + (double(std::int32_t(low ^ 0x80000000u)) + 0x1p31);
#else
    return double(v);
#endif
}

// x truncated toward zero, for |x| < 2^63.
[[gnu::always_inline]] inline std::int64_t truncatedOf(double x) {
#if defined(__i386__)
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int shift = int((bits >> 52) & 0x7FF) - 1075;  // x = significand x 2^shift
    const std::uint64_t significand = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    std::uint64_t magnitude = 0;
    if (shift >= 0)
        magnitude = significand << shift;
    else if (shift > -53)
        magnitude = significand >> -shift;
    return std::int64_t(bits >> 63 ? 0 - magnitude : magnitude);
#else
    return std::int64_t(x);
#endif
}

}  // namespace tarvenox::software::format

// SPDX-License-Identifier: MIT
#pragma once
// The floor of the counter's number text: the number output's x87
// instructions as one bare asm sequence (load, the division by the power of
// ten, the added 922 * 2^-64, the 80-bit store), then the digits by the
// cheapest exact means (one 64 x 64 multiply, digit pairs). For whole
// numbers from 0 to 9999999 only, which is what the timed loops print.
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/arith/wide_integer.h"

namespace tarvenox::bench {

inline constexpr float bareTens[8] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
inline constexpr float bareAddend = 461.0f / 9223372036854775808.0f;  // 922 * 2^-64
inline constexpr char barePairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// " digits " of the whole number; its length.
[[gnu::always_inline]] inline int bareCounterText(const float& counter, char* text) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(counter);
    text[0] = ' ';
    if (bits == 0) {
        std::memcpy(text + 1, "0 ", 2);
        return 3;
    }
    // The place: floor(log10) from the exponent, one more at the power of ten.
    int place = (((static_cast<int>(bits >> 23) - 127) * 78913) >> 18) + 1;
    if (counter >= bareTens[place]) ++place;
    struct {
        std::uint64_t significand;
        std::uint16_t exponent;
    } v;
    asm volatile("flds %1\n\tfdivs %2\n\tfadds %3\n\tfstpt %0"
                 : "=m"(v)
                 : "m"(counter), "m"(bareTens[place]), "m"(bareAddend)
                 : "st");
    const int shift = 63 + 16383 - v.exponent;
    const auto digits = static_cast<std::uint32_t>(
        (wide::u128(v.significand) * 10000000u + (wide::u128(1) << (shift - 1))) >> shift);
    const std::uint32_t high = digits / 10000, low = digits % 10000;
    text[1] = static_cast<char>('0' + high / 100);
    std::memcpy(text + 2, barePairs + 2 * (high % 100), 2);
    std::memcpy(text + 4, barePairs + 2 * (low / 100), 2);
    std::memcpy(text + 6, barePairs + 2 * (low % 100), 2);
    text[1 + place] = ' ';
    return place + 2;
}

}  // namespace tarvenox::bench

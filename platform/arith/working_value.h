// SPDX-License-Identifier: MIT
#pragma once
// The working value: the x87 double-extended format (sign, 15-bit exponent
// biased by 16383, 64-bit significand with an explicit leading bit), in the
// x87's own bit layout so that both units share it and results compare bit
// for bit.
#include <cstdint>

namespace tarvenox {

struct WorkingValue {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;  // bit 15 sign, bits 14..0 biased exponent
};

constexpr WorkingValue makeWorkingValue(std::uint16_t signExponent, std::uint64_t significand) {
    return WorkingValue{significand, signExponent};
}

constexpr bool sameBits(WorkingValue a, WorkingValue b) {
    return a.significand == b.significand && a.signExponent == b.signExponent;
}

constexpr bool signOf(WorkingValue v) { return (v.signExponent & 0x8000u) != 0; }
constexpr int biasedExponentOf(WorkingValue v) { return v.signExponent & 0x7FFF; }

}  // namespace tarvenox

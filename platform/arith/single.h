// SPDX-License-Identifier: MIT
#pragma once
// The program's one number type: an IEEE binary32 kept as its bits.
// It has no arithmetic operators on purpose: every calculation goes through
// the arithmetic unit (arithmetic.h), so nothing slips into the compiler's own
// float arithmetic.
#include <bit>
#include <cstdint>

namespace tarvenox {

struct Single {
    std::uint32_t bits = 0;
};

constexpr Single singleFromBits(std::uint32_t bits) { return Single{bits}; }

// For constants written in the source and for tests; a plain bit copy.
constexpr Single singleFromFloat(float value) { return Single{std::bit_cast<std::uint32_t>(value)}; }

// For tests and reports only: the program's logic never computes with it.
constexpr float floatOf(Single value) { return std::bit_cast<float>(value.bits); }

constexpr bool sameBits(Single a, Single b) { return a.bits == b.bits; }

}  // namespace tarvenox

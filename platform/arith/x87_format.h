// SPDX-License-Identifier: MIT
#pragma once
// The x87's status word bits and its double-extended format, written once:
// the software unit keeps its flags in the same layout and its values in the
// same format, so both units' conditions and fields are read with these.
#include <cstdint>

namespace tarvenox::native {

// Status word bits; those that end the program: invalid, zero-divide, overflow.
inline constexpr std::uint16_t invalidFlag = 0x01;
inline constexpr std::uint16_t denormalFlag = 0x02;
inline constexpr std::uint16_t zeroDivideFlag = 0x04;
inline constexpr std::uint16_t overflowFlag = 0x08;
inline constexpr std::uint16_t underflowFlag = 0x10;
inline constexpr std::uint16_t precisionFlag = 0x20;
inline constexpr std::uint16_t errorFlags = invalidFlag | zeroDivideFlag | overflowFlag;

// The double-extended format: a 15-bit biased exponent (all ones: infinity
// or NaN) and a 64-bit significand with an explicit leading bit.
inline constexpr int exponentBias = 16383;
inline constexpr int specialExponent = 0x7FFF;
inline constexpr std::uint64_t leadingBit = 1ull << 63;
inline constexpr std::uint64_t quietBit = 1ull << 62;
// Condition codes of FCOM/FTST: C0 below, C3 equal; unordered sets C0, C2, C3.
inline constexpr std::uint16_t conditionC0 = 0x0100;
inline constexpr std::uint16_t conditionC2 = 0x0400;
inline constexpr std::uint16_t conditionC3 = 0x4000;
inline constexpr std::uint16_t conditionMask = conditionC0 | conditionC2 | conditionC3;

}  // namespace tarvenox::native

namespace tarvenox::unit {

// The error of a status word (x87 layout, also the software unit's flags):
// zero-divide 11, otherwise 6 (invalid, overflow, or none). Several bits come
// from a chain of operations and the earliest decides: one instruction raises
// at most one of them, a division by zero or an overflow leaves an infinity
// after which only invalid can follow, and invalid leaves a NaN after which
// nothing can.
int errorOfStatus(std::uint16_t status);

}  // namespace tarvenox::unit

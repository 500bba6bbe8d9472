#pragma once
// The x87 status word's bits, which the software unit keeps in the same
// layout: both units' conditions are read with these.
#include <cstdint>

namespace tarvenox::native {

// Status word bits that end the program: invalid, zero-divide, overflow.
inline constexpr std::uint16_t errorFlags = 0x0D;
inline constexpr std::uint16_t invalidFlag = 0x01;
inline constexpr std::uint16_t zeroDivideFlag = 0x04;
inline constexpr std::uint16_t overflowFlag = 0x08;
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

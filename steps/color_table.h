// SPDX-License-Identifier: MIT
#pragma once
// The program's colour table: 32 slots, each a single. Every colour handed
// to the screen is a slot's value converted by the unit's real-to-integer
// rule at the moment of use; no colour is written as a literal.
#include <array>
#include <cstdint>

#include "platform/arith/arithmetic.h"

namespace tarvenox {

extern std::array<Single, 32> ColorTable;

// Slot n <- n, in slot order.
void fillColourTable();

[[gnu::always_inline]] inline std::int16_t colourSlot(int slot) { return roundSingleToInt16(ColorTable[slot]); }

}  // namespace tarvenox

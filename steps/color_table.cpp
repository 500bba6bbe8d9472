// SPDX-License-Identifier: MIT
#include "steps/color_table.h"

namespace tarvenox {

std::array<Single, 32> ColorTable;

void fillColourTable() {
    // store turns the unit's value into a Single: slot 7 holds 7.
    for (std::int16_t slot = 0; slot < 32; ++slot) ColorTable[slot] = store(int16ToValue(slot));
}

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "steps/text_step.h"

#include "steps/color_table.h"
#include "platform/machine/stop.h"
#include "platform/screen/screen_operations.h"

namespace tarvenox {

void placeText(std::int16_t row, std::int16_t column, int slot, std::string_view text) {
    checkStop();
    locate(row, column);
    // A STOP seen here ends the program with the cursor moved but nothing printed.
    checkStop();
    setColor(colourSlot(slot));
    checkStop();
    printText(text);
}

// Keeps the order of placeText: place and colour must be set before the output that uses them.
void placeNumber(std::int16_t row, std::int16_t column, int slot, const Single& value, Ending ending) {
    checkStop();
    locate(row, column);
    checkStop();
    setColor(colourSlot(slot));
    checkStop();
    printNumber(value, ending);
}

}  // namespace tarvenox

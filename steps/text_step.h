// SPDX-License-Identifier: MIT
#pragma once
// One text output of the program: the cursor placed, the colour slot's value
// selected at the moment of use, then the text (with its line end) or the
// number (with its ending). STOP is tested before each of the three calls.
#include <cstdint>
#include <string_view>

#include "platform/arith/single.h"
#include "platform/number/number_output.h"

namespace tarvenox {

// Either can end the program: a STOP breaks (exit 0), and a place or a colour
// out of range is a failure report of the service called (exit 255).
void placeText(std::int16_t row, std::int16_t column, int slot, std::string_view text);
void placeNumber(std::int16_t row, std::int16_t column, int slot, const Single& value, Ending ending);

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// Made by tools/sine_coefficients.py (mpmath minimax fits, rounded to 64 bits):
// sin r = r + r z T(z), cos r = 1 + z V(z), z = r^2, 0 <= r <= pi/4.
// Largest error of the rounded polynomials: sine 0.037, cosine
// 0.621 units of the 64th significand bit. Lowest power first.
#include "platform/arith/working_value.h"

namespace tarvenox::software {

inline constexpr WorkingValue sineCoefficients[] = {
    makeWorkingValue(0xBFFC, 0xAAAAAAAAAAAAAA98),
    makeWorkingValue(0x3FF8, 0x8888888888885816),
    makeWorkingValue(0xBFF2, 0xD00D00D00C5747C2),
    makeWorkingValue(0x3FEC, 0xB8EF1D299CF2344E),
    makeWorkingValue(0xBFE5, 0xD732294C6F144916),
    makeWorkingValue(0x3FDE, 0xB090498BB4B3B661),
    makeWorkingValue(0xBFD6, 0xD552BBE66DB16EE3),
};

inline constexpr WorkingValue cosineCoefficients[] = {
    makeWorkingValue(0xBFFD, 0xFFFFFFFFFFFFFF61),
    makeWorkingValue(0x3FFA, 0xAAAAAAAAAAA9DCF4),
    makeWorkingValue(0xBFF5, 0xB60B60B609F8C3EC),
    makeWorkingValue(0x3FEF, 0xD00D00CDB7C6DE9E),
    makeWorkingValue(0xBFE9, 0x93F27BA9BE4A611E),
    makeWorkingValue(0x3FE2, 0x8F74C256EFF8DC83),
    makeWorkingValue(0xBFDA, 0xC7C0379636C234C2),
};

}  // namespace tarvenox::software

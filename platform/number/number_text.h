// SPDX-License-Identifier: MIT
#pragma once
// The number text written into a caller's buffer: formatNumber's work without
// its one shared buffer, for callers that format from several threads (the
// full sweep over all bit patterns).
#include <cstddef>

#include "platform/arith/single.h"

namespace tarvenox {

// The longest number text, "-1.234568E+07".
constexpr std::size_t longestNumberText = 13;
// The room a caller gives: the text is written in whole 8-byte groups.
constexpr std::size_t numberTextRoom = 16;

// Writes the number text of the value into out (room for numberTextRoom
// characters) and returns its length. Its arithmetic runs on the unit in
// use (arithmetic.h) and cannot fail.
std::size_t writeNumberText(Single value, char* out);

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// The terminal's escape sequences as PC-9801 keys: arrows, Home, End,
// Insert, Delete, Page Up and Down, F1-F12 with Shift and Control, in the
// forms of xterm, rxvt, the Linux console and the keypad's application mode.
#include <cstddef>
#include <cstdint>

#include "platform/keyboard/terminal_key.h"

namespace tarvenox {

inline constexpr std::uint8_t escapeByte = 0x1B;

// One step over the n held bytes at p, which start with Escape. force: the
// wait for more bytes is over, so an unfinished sequence gives the Escape
// key and what follows is read anew. Pure.
KeyStep decodeEscapeSequence(const std::uint8_t* p, std::size_t n, bool force);

}  // namespace tarvenox

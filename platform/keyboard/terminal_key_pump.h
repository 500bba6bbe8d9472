// SPDX-License-Identifier: MIT
#pragma once
// Keys from a terminal's descriptor: what it has is read without waiting,
// given to a decoder, and the decoded keys handed on.
#include <cstdint>

#include "platform/keyboard/terminal_key_decoder.h"

namespace tarvenox {

// Milliseconds of the monotonic clock, the decoder's time.
std::uint64_t monotonicMilliseconds();

// Reads whatever fd has without waiting (poll with no timeout, then read),
// decodes it, and hands keys to pushKey (unless passKeys is false: then they
// are dropped) and STOP to requestStop. False at the end of the input
// (hang-up, read error).
bool pumpTerminalKeys(int fd, TerminalKeyDecoder& decoder, bool passKeys = true);

}  // namespace tarvenox

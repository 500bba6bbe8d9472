// SPDX-License-Identifier: MIT
#pragma once
// UTF-8 characters from the terminal as Shift-JIS keys.
#include <cstddef>
#include <cstdint>

#include "platform/keyboard/terminal_key.h"

namespace tarvenox {

// One step over the n held bytes at p, which start with a byte of 0x80 or
// more: a whole character becomes its Shift-JIS key; without a Shift-JIS
// form, or malformed, it is dropped. force: the wait for more bytes is over,
// so an unfinished character's first byte is dropped. Pure.
KeyStep decodeUtf8Key(const std::uint8_t* p, std::size_t n, bool force);

}  // namespace tarvenox

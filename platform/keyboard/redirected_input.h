// SPDX-License-Identifier: MIT
#pragma once
// Keys from a redirected standard input: one byte a key, two for a Shift-JIS
// double-byte character. Never blocks: each read is preceded by a poll with
// a zero timeout, and the descriptor's flags are left alone (it is shared
// with the shell).
#include "platform/keyboard/keyboard.h"

namespace tarvenox {

enum class InputState { key, nothingYet, ended };

// A lead byte whose trail has not arrived yet is held back until it comes;
// a lead byte that the end of the input cuts off is a key of its own.
InputState readRedirectedKey(int fd, KeyText& key);

void resetRedirectedInput();

}  // namespace tarvenox

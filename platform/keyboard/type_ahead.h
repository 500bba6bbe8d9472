// SPDX-License-Identifier: MIT
#pragma once
// The keyboard buffer that presenters fill through pushKey.
#include "platform/keyboard/keyboard.h"

namespace tarvenox {

// Presenters hand their keys over here. An empty key, or any key while the
// buffer is full, is dropped.
void pushKey(KeyText key);

// The oldest waiting key, or the empty text.
KeyText takeBufferedKey();
void clearKeyBuffer();

}  // namespace tarvenox

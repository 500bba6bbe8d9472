#pragma once
// The keyboard buffer that presenters fill through pushKey.
#include "platform/keyboard/keyboard.h"

namespace tarvenox {

// The oldest waiting key, or the empty text.
KeyText takeBufferedKey();
void clearKeyBuffer();

}  // namespace tarvenox

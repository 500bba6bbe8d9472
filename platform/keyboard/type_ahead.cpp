// SPDX-License-Identifier: MIT
#include "platform/keyboard/type_ahead.h"

#include "platform/keyboard/private/keyboard_state.h"

namespace tarvenox {

// Keeps waiting keys in a ring inside the shared keyboard state: the head marks the oldest key and
// the count says how far past it the next one goes, wrapping at typeAheadSize.
void pushKey(KeyText key) {
    KeyboardState& k = keyboardState;
    if (key.empty() || k.typeAheadCount == typeAheadSize) return;
    k.typeAhead[(k.typeAheadHead + k.typeAheadCount) % typeAheadSize] = key;
    ++k.typeAheadCount;
}

KeyText takeBufferedKey() {
    KeyboardState& k = keyboardState;
    if (k.typeAheadCount == 0) return {};
    KeyText key = k.typeAhead[k.typeAheadHead];
    k.typeAheadHead = (k.typeAheadHead + 1) % typeAheadSize;
    --k.typeAheadCount;
    return key;
}

// Old texts stay in their slots; the zero count alone puts them out of reach.
void clearKeyBuffer() {
    keyboardState.typeAheadHead = 0;
    keyboardState.typeAheadCount = 0;
}

}  // namespace tarvenox

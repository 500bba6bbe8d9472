// SPDX-License-Identifier: MIT
#pragma once
// What one SDL event means to the program: keys for pollKey, a STOP request,
// the window closed, a full-screen toggle or a COPY of the screen.
#include <SDL.h>

#include <vector>

#include "platform/keyboard/keyboard.h"

namespace tarvenox {

struct WindowAction {
    enum class Kind { none, keys, stop, close, toggleFullScreen, copyScreen, redraw };
    Kind kind = Kind::none;
    std::vector<KeyText> keys;  // Kind::keys: in order
};

// Pure: the same event always gives the same action.
WindowAction translateWindowEvent(const SDL_Event& event);

}  // namespace tarvenox

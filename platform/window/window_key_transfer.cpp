// SPDX-License-Identifier: MIT
// The window's events on its thread, and the way of their keys to the
// program's thread: held under the lock, announced by presenterDue and a
// wake, taken into the key buffer by the program's own service().
#include <SDL.h>

#include "platform/keyboard/type_ahead.h"
#include "platform/machine/stop.h"
#include "platform/machine/wake.h"
#include "platform/window/window_copy.h"
#include "platform/window/window_presenter.h"

namespace tarvenox {

void WindowPresenter::pumpEvents() {
    SDL_Event event;
    while (surface.pollEvent(event)) applyHere(translateWindowEvent(event));
}

void WindowPresenter::applyHere(const WindowAction& action) {
    switch (action.kind) {
        case WindowAction::Kind::none: break;
        case WindowAction::Kind::keys:
            if (!providesKeys()) break;
            {
                std::lock_guard held(lock);
                typed.insert(typed.end(), action.keys.begin(), action.keys.end());
                keysWaiting.store(true, std::memory_order_release);
            }
            // The program may be waiting with its frame clock at rest.
            presenterDue = 1;
            wakeWaiter();
            break;
        case WindowAction::Kind::stop:
            requestStop();
            wakeWaiter();
            break;
        case WindowAction::Kind::close:
            // The close button and SDL's quit event after it: one STOP.
            if (closed()) break;
            isClosed.store(true, std::memory_order_relaxed);
            requestStop();
            wakeWaiter();
            surface.hide();
            break;
        case WindowAction::Kind::toggleFullScreen:
            surface.toggleFullScreen();
            needsRedraw = true;
            break;
        case WindowAction::Kind::copyScreen: copyScreen(*shown, copyFolder); break;
        case WindowAction::Kind::redraw: needsRedraw = true; break;
    }
}

void WindowPresenter::drainKeys() {
    std::vector<KeyText> keys;
    {
        // Keys left behind now come with the next service.
        std::unique_lock held(lock, std::try_to_lock);
        if (!held.owns_lock()) return;
        keys.swap(typed);
        keysWaiting.store(false, std::memory_order_relaxed);
    }
    // Key buffer writes stay on the program's thread.
    if (providesKeys())
        for (const KeyText& key : keys) pushKey(key);
}

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
// The tests' way into the window's thread: the run loop takes one piece of
// work at a time (call) and counts the settles asked for.
#include "platform/window/window_test_hooks.h"

#include "platform/screen/screen_model.h"

namespace tarvenox {

// Runs a test's work on the window's thread while the calling thread blocks. onWindowThread leaves
// a pointer to the caller's function in the presenter under its lock, wakes the thread and waits
// on done, so the function and the locals it captures by reference stay alive during the wait. The
// hooks that draw or apply an action post a snapshot first, so that the work meets the current
// model.
void WindowTestHooks::onWindowThread(WindowPresenter& window, const std::function<void()>& work) {
    if (!window.thread.joinable()) return;
    std::unique_lock held(window.lock);
    if (window.ended) return;
    window.call = &work;
    window.wakeWindowThread(true);
    window.done.wait(held, [&] { return window.call == nullptr || window.ended; });
}

void WindowTestHooks::settle(WindowPresenter& window) {
    if (!window.thread.joinable()) return;
    if (screenModel().version != window.postedVersion) window.postSnapshot(true);
    std::unique_lock held(window.lock);
    // The wait compares with >=, so a count that has moved past this ticket ends it too: ticket 3
    // is met by settleDone at 3 or at 4.
    const std::uint64_t ticket = ++window.settleAsked;
    window.wakeWindowThread(true);
    window.done.wait(held, [&] { return window.settleDone >= ticket || window.ended; });
}

void WindowTestHooks::apply(WindowPresenter& window, const WindowAction& action) {
    window.postSnapshot(true);
    onWindowThread(window, [&] { window.applyHere(action); });
}

void WindowTestHooks::presentNow(WindowPresenter& window, bool blinkLit) {
    window.postSnapshot(true);
    onWindowThread(window, [&] { window.drawAndPresent(*window.shown, blinkLit); });
}

bool WindowTestHooks::readBack(WindowPresenter& window, bool blinkLit, std::vector<std::uint8_t>& rgb, int& width,
                               int& height) {
    // Stays false when the window's thread had already ended, because the lambda then never runs.
    bool read = false;
    window.postSnapshot(true);
    onWindowThread(window, [&] {
        window.surface.draw(*window.shown, blinkLit);
        read = window.surface.readBack(rgb, width, height);
    });
    return read;
}

bool WindowTestHooks::fullScreen(WindowPresenter& window) {
    bool full = false;
    onWindowThread(window, [&] { full = window.surface.fullScreen(); });
    return full;
}

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// For the tests and benchmarks that drive the window directly: the program
// never calls these. Each runs its work on the window's thread and waits for
// it; once that thread has ended each returns at once (false).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/window/window_keys.h"
#include "platform/window/window_presenter.h"

namespace tarvenox {

class WindowTestHooks {
public:
    // Until the window's thread has handled every event queued so far and
    // has the model as it is now; then service() passes on their keys.
    static void settle(WindowPresenter& window);
    // What the window does with one translated event, with the model as it
    // is now.
    static void apply(WindowPresenter& window, const WindowAction& action);
    // Composes the model and presents it at once.
    static void presentNow(WindowPresenter& window, bool blinkLit);
    // The picture presented for the model, read back from the renderer's
    // viewport in the window's pixels (RGB, 3 bytes a pixel). False when it
    // cannot be read.
    static bool readBack(WindowPresenter& window, bool blinkLit, std::vector<std::uint8_t>& rgb, int& width,
                         int& height);
    static bool fullScreen(WindowPresenter& window);

private:
    static void onWindowThread(WindowPresenter& window, const std::function<void()>& work);
};

}  // namespace tarvenox

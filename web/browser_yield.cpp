// SPDX-License-Identifier: MIT
// In the page, giving the processor back means returning to the browser:
// the key waits' short sleeps become yields to its event loop (through
// Asyncify), so the page draws, takes keys and stays responsive. Only the
// waits sleep; the timed loops never do, and are kept out of the
// instrumentation (web/asyncify_remove.json).
#include <emscripten.h>
#include <time.h>

#include "platform/machine/presenter.h"
#include "web/browser_yield.h"

extern "C" int nanosleep(const struct timespec* interval, struct timespec* remaining) {
    const long long ms = interval->tv_sec * 1000LL + (interval->tv_nsec + 999999) / 1000000;
    emscripten_sleep(static_cast<unsigned>(ms < 1 ? 1 : ms));
    if (remaining != nullptr) *remaining = timespec{0, 0};
    // Whatever the page did meanwhile is taken in at the next service.
    tarvenox::presenterDue = 1;
    return 0;
}

namespace tarvenox {

int waitInBrowser(pollfd* fds, nfds_t count, int timeoutMs) {
    const int ready = poll(fds, count, 0);
    if (ready != 0 || timeoutMs == 0) return ready;
    constexpr int frameMs = 16;
    emscripten_sleep(static_cast<unsigned>(timeoutMs < 0 || timeoutMs > frameMs ? frameMs : timeoutMs));
    presenterDue = 1;
    return 0;
}

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// The program's waits in a page: back to the browser's event loop meanwhile.
#include <poll.h>

namespace tarvenox {

// A wait function (setWaitFunction): looks at the descriptors without
// waiting, and when none is ready, yields to the browser (Asyncify) for the
// time asked, at most a frame when no limit is given; then a frame is due,
// so whatever the page did meanwhile is taken in. Returns like poll.
int waitInBrowser(pollfd* fds, nfds_t count, int timeoutMs);

}  // namespace tarvenox

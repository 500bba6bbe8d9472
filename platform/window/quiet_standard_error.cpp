// SPDX-License-Identifier: MIT
#include "platform/window/quiet_standard_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace tarvenox {

namespace {

// The standard error put aside, -1 when none is.
std::atomic<int> saved{-1};
static_assert(std::atomic<int>::is_always_lock_free, "taken back inside Xlib's handler");

}  // namespace

QuietStandardError::QuietStandardError() {
    std::fflush(stderr);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    // The lower bound of 3 keeps the copy off descriptors 0 to 2, even when one of them is closed.
    const int aside = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (aside >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
        close(aside);
    } else if (aside >= 0) {
        saved.store(aside);
    }
    close(nowhere);
}

QuietStandardError::~QuietStandardError() {
    // Flushed before the switch back, so text buffered during the quiet is thrown away too.
    std::fflush(stderr);
    endNow();
}

void QuietStandardError::endNow() {
    // The exchange hands the descriptor to one caller only; after an early endNow the destructor
    // finds -1 and does nothing.
    const int aside = saved.exchange(-1);
    if (aside < 0) return;
    dup2(aside, STDERR_FILENO);
    close(aside);
}

}  // namespace tarvenox

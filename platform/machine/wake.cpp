// SPDX-License-Identifier: MIT
#include "platform/machine/wake.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <type_traits>
#include <cerrno>
#include <csignal>

#include "platform/machine/frame_clock.h"
#include "platform/machine/presenter.h"
#include "platform/machine/private/machine_state.h"
#include "platform/machine/signals.h"
#include "platform/machine/stop.h"

namespace tarvenox {
namespace {

// The pipe stays open for the life of the process, like the handlers.
SignalFlag wakeReadFd = -1;
SignalFlag wakeWriteFd = -1;
// A handler writes only while somebody waits, so the timed loops never pay
// for a write on each frame tick.
SignalFlag waiting{0};

bool flagsUp(bool dueEnds) { return stopFlag != 0 || hangupFlag != 0 || (dueEnds && presenterDue != 0); }

bool openPipe() {
    if (wakeReadFd >= 0) return true;
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    wakeReadFd = ends[0];
    wakeWriteFd = ends[1];
    return true;
}

void drainPipe() {
    char bytes[64];
    while (read(wakeReadFd, bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

void wakeWaiter() {
    // The flag was raised and waiting is read in one total order with the
    // waiter's store and its reading of the flags (both sequentially
    // consistent): either the waiter sees the flag, or this sees the waiter
    // and writes.
    const int fd = wakeWriteFd;
    if (fd < 0 || !waiting.load()) return;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(fd, &byte, 1);  // a full pipe wakes as well
    errno = saved;
}

bool prepareWakePipe() { return openPipe(); }

WaitFunction setWaitFunction(WaitFunction wait) {
    const WaitFunction previous = machineState.hooks.wait;
    machineState.hooks.wait = wait;
    return previous;
}

namespace {

void waitHere(pollfd* fds, int count, int timeoutMs, bool dueEnds, bool handOver) {
    if (flagsUp(dueEnds)) return;
    constexpr int mostDescriptors = 7;
    if (count > mostDescriptors) count = mostDescriptors;
    pollfd watch[mostDescriptors + 1];
    int watched = 0;
    for (int i = 0; i < count; ++i) {
        fds[i].revents = 0;
        watch[watched] = fds[i];
        ++watched;
    }
    // A presenter that serves itself leaves nothing for the clock's ticks to
    // do here but wake the program for nothing.
    Presenter* presenter = handOver ? activePresenter() : nullptr;
    const bool restClock = presenter != nullptr && presenter->handOverForWait();
    if (restClock) restFrameClock();
    const bool pipeOpen = openPipe();
    if (pipeOpen) watch[watched++] = pollfd{wakeReadFd, POLLIN, 0};
    waiting.store(1);
    if (pipeOpen) drainPipe();
    // Without the pipe a handler can still end the wait by interrupting
    // poll, only not in the moment between this test and the poll.
    if (!flagsUp(dueEnds)) {
        const WaitFunction wait = machineState.hooks.wait ? machineState.hooks.wait : &::poll;
        if (wait(watch, static_cast<nfds_t>(watched), timeoutMs) > 0)
            for (int i = 0; i < count; ++i) fds[i].revents = watch[i].revents;
    }
    waiting.store(0);
    if (restClock) wakeFrameClock();
}

}  // namespace

void waitForWake(pollfd* fds, int count, int timeoutMs, bool dueEnds) {
    waitHere(fds, count, timeoutMs, dueEnds, true);
}

void sleepForWake(int timeoutMs) { waitHere(nullptr, 0, timeoutMs, true, false); }

}  // namespace tarvenox

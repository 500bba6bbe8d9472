// SPDX-License-Identifier: MIT
#include "platform/machine/frame_clock.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/machine/presenter.h"
#include "platform/machine/private/machine_state.h"
#include "platform/machine/wake.h"

namespace tarvenox {

namespace {

// A real-time signal of its own, so the clock meets no alarm() of anyone else.
int frameSignal() { return SIGRTMIN; }

void onFrameTick(int) {
    presenterDue = 1;
    wakeWaiter();
}

bool installHandler() {
    if (machineState.frameHandlerInstalled) return true;
    struct sigaction action {};
    action.sa_handler = onFrameTick;
    sigemptyset(&action.sa_mask);
    // Reads and waits elsewhere in the program are restarted, not failed.
    action.sa_flags = SA_RESTART;
    if (sigaction(frameSignal(), &action, nullptr) != 0) return false;
    // Stays installed after the clock stops: a tick still on its way then
    // only raises the flag instead of ending the process.
    machineState.frameHandlerInstalled = true;
    return true;
}

bool armTimer(long intervalNs) {
    struct itimerspec period {};
    period.it_interval.tv_sec = intervalNs / 1'000'000'000L;
    period.it_interval.tv_nsec = intervalNs % 1'000'000'000L;
    period.it_value = period.it_interval;
    return timer_settime(machineState.frameTimer, 0, &period, nullptr) == 0;
}

}  // namespace

bool startFrameClock(int hz) {
    if (hz < 1) {
        errno = EINVAL;
        return false;
    }
    if (!installHandler()) return false;
    if (!machineState.frameClockRunning) {
        struct sigevent event {};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = frameSignal();
        if (timer_create(CLOCK_MONOTONIC, &event, &machineState.frameTimer) != 0) return false;
        machineState.frameClockRunning = true;
    }
    machineState.framePeriodNs = 1'000'000'000L / hz;
    machineState.frameClockResting = false;
    if (!armTimer(machineState.framePeriodNs)) {
        const int why = errno;
        stopFrameClock();
        errno = why;
        return false;
    }
    presenterDue = 1;
    return true;
}

void stopFrameClock() {
    if (!machineState.frameClockRunning) return;
    timer_delete(machineState.frameTimer);
    machineState.frameClockRunning = false;
    machineState.frameClockResting = false;
}

void restFrameClock() {
    if (!machineState.frameClockRunning || machineState.frameClockResting) return;
    // Disarmed, a tick already on its way only raises the flag.
    if (armTimer(0)) machineState.frameClockResting = true;
}

void wakeFrameClock() {
    if (!machineState.frameClockResting) return;
    machineState.frameClockResting = false;
    armTimer(machineState.framePeriodNs);
    presenterDue = 1;
}

bool frameClockRunning() { return machineState.frameClockRunning; }

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/machine/private/machine_state.h"

#include "platform/machine/frame_clock.h"

namespace tarvenox {

// Defines the room's shared record and signal flags, and returns them to their start values.
MachineState machineState;

SignalFlag stopFlag = 0;
SignalFlag hangupFlag = 0;
SignalFlag presenterDue = 0;
SignalFlag stopSignalled = 0;
SignalFlag crashing = 0;

void resetMachine() {
    shutdownPresenter();
    stopFrameClock();
    machineState.hooks = MachineHooks{};
    machineState.inputFd = 0;
    machineState.outputFd = 1;
    machineState.inputClosed = false;
    machineState.outputClosed = false;
    // Lowered only after the clock has stopped, since a tick of a running timer would raise
    // presenterDue again.
    stopFlag = 0;
    hangupFlag = 0;
    presenterDue = 0;
    stopSignalled = 0;
    crashing = 0;
}

}  // namespace tarvenox

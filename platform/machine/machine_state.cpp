/*
 * Defines the machine's shared record and signal flags, and puts them back to their starting
 * values.
 */
#include "platform/machine/machine_state.h"

#include "platform/machine/frame_clock.h"

namespace tarvenox {

MachineState machineState;

volatile std::sig_atomic_t stopFlag = 0;
volatile std::sig_atomic_t hangupFlag = 0;
volatile std::sig_atomic_t presenterDue = 0;
volatile std::sig_atomic_t stopSignalled = 0;
volatile std::sig_atomic_t crashing = 0;

void resetMachine() {
    shutdownPresenter();
    stopFrameClock();
    machineState.hooks = MachineHooks{};
    machineState.inputFd = 0;
    machineState.outputFd = 1;
    machineState.inputClosed = false;
    machineState.outputClosed = false;
    stopFlag = 0;
    hangupFlag = 0;
    // Lowered only after the clock is stopped: while it still ran, a tick could raise the flag
    // again.
    presenterDue = 0;
    stopSignalled = 0;
    crashing = 0;
}

}  // namespace tarvenox

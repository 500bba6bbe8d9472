// SPDX-License-Identifier: MIT
#pragma once
// The ground floor's state in one place: the flags that signal handlers and
// the frame clock raise, the hooks installed at start-up, the presenter slot
// and the program's streams. Private to the room (no other room's view holds
// private/); other rooms use the operations of the room's headers.
#include <csignal>
#include <ctime>
#include <memory>

#include "platform/machine/failure.h"
#include "platform/machine/presenter.h"
#include "platform/machine/program_end.h"
#include "platform/machine/screen_shown.h"
#include "platform/machine/signal_flag.h"
#include "platform/machine/signals.h"
#include "platform/machine/stop.h"
#include "platform/machine/wake.h"

namespace tarvenox {

struct MachineHooks {
    FailureHook failure = nullptr;        // nullptr: message on standard error, exit 255
    BreakPath breakPath = nullptr;        // nullptr: a break only ends
    EndSteps endSteps = nullptr;          // nullptr: no steps
    ExitFunction exit = nullptr;          // nullptr: flush stdio and _exit
    CrashCleanup crashCleanup = nullptr;  // nullptr: nothing before the presenter
    ScreenShownObserver screenShown = nullptr;
    ShownWork afterShown = nullptr;       // nullptr: nothing held back
    JobControlHooks jobControl{};         // nothing: the process only stops
    WaitFunction wait = nullptr;          // nullptr: poll(2)
};

struct MachineState {
    MachineHooks hooks;
    std::unique_ptr<Presenter> presenter;
    int inputFd = 0;
    int outputFd = 1;
    bool inputClosed = false;   // closed at start-up: an empty redirected input
    bool outputClosed = false;  // closed at start-up: counts as redirected
    bool frameHandlerInstalled = false;  // stays installed once made
    bool frameClockRunning = false;
    bool frameClockResting = false;
    long framePeriodNs = 0;
    timer_t frameTimer{};
};

extern MachineState machineState;

// Raised from signal handlers, hence plain flags beside the record.
extern SignalFlag stopSignalled;  // a stop signal came: output may be dropped
extern SignalFlag crashing;       // the crash clean-up has begun

// Flags down, hooks back to their defaults, the presenter shut down, the
// frame clock stopped, the streams 0 and 1 again. Signal handlers stay.
void resetMachine();

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// The STOP key: a request only sets a flag; the flag is tested before each of
// the program's steps and on every pass of the timed loops, so a break never
// cuts an operation in half.
#include "platform/machine/presenter.h"
#include "platform/machine/signal_flag.h"

namespace tarvenox {

extern SignalFlag stopFlag;

// Async-signal-safe.
inline void requestStop() { stopFlag = 1; }

inline bool stopRequested() {
    servicePresenter();
    return peekFlag(stopFlag) != 0;
}

// What a break does once its request is taken ("*Break*", the closing
// prompt); installed at start-up by the program's ways out.
using BreakPath = void (*)();
// nullptr: a break only ends the program. Returns the previous path.
BreakPath setBreakPath(BreakPath path);

// Takes the request, runs the break path, then the end-of-program steps with
// exit code 0 (1 when the presenter's display was lost). Ends the program.
[[noreturn]] void breakProgram();

// The test before each step. Can end the program.
inline void checkStop() {
    if (stopRequested()) [[unlikely]]
        breakProgram();
}

}  // namespace tarvenox

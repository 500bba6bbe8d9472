#pragma once
// The STOP key: a request only sets a flag; the flag is tested before each of
// the program's steps and on every pass of the timed loops, so a break never
// cuts an operation in half.
#include <csignal>

#include "platform/machine/presenter.h"

namespace tarvenox {

extern volatile std::sig_atomic_t stopFlag;

// Async-signal-safe.
inline void requestStop() { stopFlag = 1; }

inline bool stopRequested() {
    servicePresenter();
    return stopFlag != 0;
}

// The break path: type-ahead discarded, "*Break*", closing prompt,
// end-of-program steps, exit 0.
[[noreturn]] void breakProgram();

// The test before each step.
inline void checkStop() {
    if (stopRequested()) [[unlikely]]
        breakProgram();
}

}  // namespace tarvenox

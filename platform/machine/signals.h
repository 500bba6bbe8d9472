// SPDX-License-Identifier: MIT
#pragma once
// Signals at start-up: SIGINT, SIGTERM, SIGHUP (and SIGQUIT, the raw
// terminal's Ctrl+\) request a STOP and nothing else (SIGTERM and SIGHUP
// without the closing prompt); SIGPIPE is ignored so
// a closed standard output cannot end the program; a crash (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT), and any other signal whose default ends
// the process (SIGUSR1, SIGALRM, SIGXFSZ, ...), runs the crash clean-up,
// gives the terminal's screen back (the presenter's suspend) and then takes
// its normal course; only async-signal-safe calls on the way. SIGTSTP from outside
// (kill, a shell's suspend) gives the terminal back before the process stops,
// and SIGCONT takes it again.
#include "platform/machine/signal_flag.h"

namespace tarvenox {

void installSignalHandlers();

// Run first on a crash, inside the signal handler: gives back what the
// program took (the terminal), writes what it must not lose, removes what it
// left half made. Async-signal-safe calls only. nullptr: nothing. Returns
// the previous one.
using CrashCleanup = void (*)();
CrashCleanup setCrashCleanup(CrashCleanup cleanup);

// Job control, inside the signal handlers (so async-signal-safe work only):
// on SIGTSTP the presenter's suspend, then suspend (raw mode off), then the
// process stops; on SIGCONT resume (raw mode again), then the presenter's
// resume, and a frame is due. nullptr: nothing. Returns the previous hooks.
struct JobControlHooks {
    void (*suspend)() = nullptr;
    void (*resume)() = nullptr;
};
JobControlHooks setJobControlHooks(JobControlHooks hooks);

// The way out of a job in the background: SIGTTOU (and SIGTTIN) can no
// longer stop the process on its last steps. Async-signal-safe.
void ignoreTerminalStops();

// Set by SIGHUP and SIGTERM, or when the terminal went away: nobody is left
// to answer the closing prompt.
extern SignalFlag hangupFlag;

}  // namespace tarvenox

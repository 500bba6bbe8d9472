#pragma once
// Signals at start-up: SIGINT, SIGTERM, SIGHUP (and SIGQUIT, the raw
// terminal's Ctrl+\) request a STOP and nothing else; SIGPIPE is ignored so
// a closed standard output cannot end the program; a crash (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT) runs the crash clean-up, shuts the
// presenter down and then takes its normal course. SIGTSTP from outside
// (kill, a shell's suspend) gives the terminal back before the process stops,
// and SIGCONT takes it again.
#include "platform/machine/signal_flag.h"

namespace tarvenox {

void installSignalHandlers();

// Run first on a crash, inside the signal handler: gives back what the
// program took (the terminal). nullptr: nothing. Returns the previous one.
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

// Set by SIGHUP: nobody is left to answer the closing prompt.
extern SignalFlag hangupFlag;

}  // namespace tarvenox

#pragma once
// Signals at start-up: SIGINT, SIGTERM, SIGHUP (and SIGQUIT, the raw
// terminal's Ctrl+\) request a STOP and nothing else; SIGPIPE is ignored so
// a closed standard output cannot end the program; a crash (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT) restores the terminal and then takes its
// normal course.
#include <csignal>

namespace tarvenox {

void installSignalHandlers();

// Set by SIGHUP: nobody is left to answer the closing prompt.
extern volatile std::sig_atomic_t hangupFlag;

}  // namespace tarvenox

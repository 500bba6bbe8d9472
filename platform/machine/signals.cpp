#include "platform/machine/signals.h"

#include <signal.h>
#include <unistd.h>

#include "platform/machine/machine_state.h"
#include "platform/machine/presenter.h"
#include "platform/machine/stop.h"
#include "platform/machine/streams.h"

namespace tarvenox {

namespace {

void onStopSignal(int signalNumber) {
    if (signalNumber == SIGHUP) hangupFlag = 1;
    noteStopSignal();
    requestStop();
}


void onCrash(int signalNumber) {
    // The handler was reset on entry: a second crash inside the clean-up,
    // and the re-raise below, take the default action.
    if (!crashing) {
        crashing = 1;
        if (machineState.hooks.crashCleanup) machineState.hooks.crashCleanup();
        // The presenter's shutdown is not made for a signal handler; should
        // it hang on a lock the crash left held, the alarm still ends it.
        signal(SIGALRM, SIG_DFL);
        alarm(2);
        shutdownPresenter();
    }
    raise(signalNumber);
}

void handle(int signalNumber, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

CrashCleanup setCrashCleanup(CrashCleanup cleanup) {
    CrashCleanup previous = machineState.hooks.crashCleanup;
    machineState.hooks.crashCleanup = cleanup;
    return previous;
}

void installSignalHandlers() {
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) handle(signalNumber, &onStopSignal, SA_RESTART);
    handle(SIGPIPE, SIG_IGN, 0);
    for (int signalNumber : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        handle(signalNumber, &onCrash, SA_RESETHAND | SA_NODEFER);
}

}  // namespace tarvenox

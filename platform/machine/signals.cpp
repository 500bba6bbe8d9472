// SPDX-License-Identifier: MIT
#include "platform/machine/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/machine/presenter.h"
#include "platform/machine/private/machine_state.h"
#include "platform/machine/stop.h"
#include "platform/machine/streams.h"
#include "platform/machine/wake.h"

namespace tarvenox {

namespace {

void onStopSignal(int signalNumber) {
    // An end asked for from outside (systemctl stop, timeout, a closed
    // session) has nobody to answer the closing prompt.
    if (signalNumber == SIGHUP || signalNumber == SIGTERM) hangupFlag = 1;
    noteStopSignal();
    requestStop();
    wakeWaiter();
}

// Raised by the suspend handler until the process continues.
SignalFlag suspendedHere = 0;

void takeTerminalAgain() {
    const JobControlHooks& hooks = machineState.hooks.jobControl;
    if (hooks.resume) hooks.resume();
    if (Presenter* presenter = machineState.presenter.get()) presenter->resume();
    presenterDue = 1;
    wakeWaiter();
}

void onContinue(int) {
    const int saved = errno;
    suspendedHere = 0;
    takeTerminalAgain();
    errno = saved;
}

// The terminal back as the shell gave it, then a stop with the default
// action; the process goes on inside this handler once it is continued.
void onSuspend(int) {
    const int saved = errno;
    if (Presenter* presenter = machineState.presenter.get()) presenter->suspend();
    const JobControlHooks& hooks = machineState.hooks.jobControl;
    if (hooks.suspend) hooks.suspend();
    suspendedHere = 1;
    struct sigaction byDefault {}, ours {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(SIGTSTP, &byDefault, &ours);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(SIGTSTP);
    sigprocmask(SIG_BLOCK, &only, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    // Not stopped after all (an orphaned process group drops the stop), or
    // continued before the continue handler could run: the terminal again.
    if (suspendedHere) {
        suspendedHere = 0;
        takeTerminalAgain();
    }
    errno = saved;
}


// The crash path calls only what a signal handler may (async-signal-safe):
//   the crash clean-up hook (the ways out's):
//     raw mode off          tcgetpgrp, tcsetattr
//     the report's lines    write (made into a plain buffer from the kept
//                           figures: to_chars and arithmetic, no heap)
//     capture temporaries   unlinkat (names kept in plain arrays)
//   the presenter's suspend (the terminal's screen back): poll, write, fstat
//   then the default action: sigaction, raise
// Nothing is freed or locked: a crash inside malloc cannot hang here.
void onCrash(int signalNumber) {
    // The handler was reset on entry: a second crash inside the clean-up,
    // and the re-raise below, take the default action.
    if (!crashing) {
        crashing = 1;
        if (machineState.hooks.crashCleanup) machineState.hooks.crashCleanup();
        if (Presenter* presenter = machineState.presenter.get()) presenter->suspend();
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

JobControlHooks setJobControlHooks(JobControlHooks hooks) {
    JobControlHooks previous = machineState.hooks.jobControl;
    machineState.hooks.jobControl = hooks;
    return previous;
}

void ignoreTerminalStops() {
    handle(SIGTTOU, SIG_IGN, 0);
    handle(SIGTTIN, SIG_IGN, 0);
}

void installSignalHandlers() {
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) handle(signalNumber, &onStopSignal, SA_RESTART);
    handle(SIGPIPE, SIG_IGN, 0);
    // A suspend that was ignored when the program started stays ignored.
    struct sigaction inherited {};
    if (sigaction(SIGTSTP, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
        handle(SIGTSTP, &onSuspend, SA_RESTART);
    handle(SIGCONT, &onContinue, SA_RESTART);
    for (int signalNumber : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        handle(signalNumber, &onCrash, SA_RESETHAND | SA_NODEFER);
    // Every other signal whose default ends the process takes the same way,
    // so none leaves the terminal raw or a capture half written. One that
    // was ignored when the program started stays ignored.
    const auto endsTheProcess = [](int signalNumber) {
        struct sigaction inherited {};
        if (sigaction(signalNumber, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
            handle(signalNumber, &onCrash, SA_RESETHAND | SA_NODEFER);
    };
    for (int signalNumber : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP,
                             SIGIO, SIGSTKFLT, SIGPWR})
        endsTheProcess(signalNumber);
    // The frame clock takes SIGRTMIN itself.
    for (int signalNumber = SIGRTMIN + 1; signalNumber <= SIGRTMAX; ++signalNumber) endsTheProcess(signalNumber);
}

}  // namespace tarvenox

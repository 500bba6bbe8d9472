// SPDX-License-Identifier: MIT
#include "platform/machine/program_end.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/machine/private/machine_state.h"

namespace tarvenox {
namespace {

// Ends the process through replaceable hooks: endProgram runs the end steps, then the installed
// exit function or this default. The flush is needed because _exit skips stdio buffers, atexit
// handlers and static destructors.
void leaveProcess(int exitCode) {
    std::fflush(nullptr);
    _exit(exitCode);
}

}  // namespace

ExitFunction setExitFunction(ExitFunction function) {
    // The default is stored as nullptr but returned as leaveProcess, so a caller can call the
    // result or hand it back.
    ExitFunction previous = machineState.hooks.exit ? machineState.hooks.exit : &leaveProcess;
    machineState.hooks.exit = function == &leaveProcess ? nullptr : function;
    return previous;
}

EndSteps setEndSteps(EndSteps steps) {
    EndSteps previous = machineState.hooks.endSteps;
    machineState.hooks.endSteps = steps;
    return previous;
}

void endProgram(int exitCode) {
    if (machineState.hooks.endSteps) machineState.hooks.endSteps();
    (machineState.hooks.exit ? machineState.hooks.exit : &leaveProcess)(exitCode);
    std::abort();  // an exit function that returns
}

}  // namespace tarvenox

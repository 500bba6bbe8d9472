#include "platform/machine/program_end.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace tarvenox {
namespace {

void leaveProcess(int exitCode) {
    std::fflush(nullptr);
    _exit(exitCode);
}

ExitFunction exitFunction = &leaveProcess;
EndSteps endSteps = nullptr;

}  // namespace

ExitFunction setExitFunction(ExitFunction function) {
    ExitFunction previous = exitFunction;
    exitFunction = function ? function : &leaveProcess;
    return previous;
}

EndSteps setEndSteps(EndSteps steps) {
    EndSteps previous = endSteps;
    endSteps = steps;
    return previous;
}

void endProgram(int exitCode) {
    if (endSteps) endSteps();
    exitFunction(exitCode);
    std::abort();  // an exit function that returns
}

}  // namespace tarvenox

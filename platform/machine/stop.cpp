#include "platform/machine/stop.h"

#include "platform/machine/program_end.h"

namespace tarvenox {

volatile std::sig_atomic_t stopFlag = 0;

namespace {
BreakPath breakPath = nullptr;
}  // namespace

BreakPath setBreakPath(BreakPath path) {
    BreakPath previous = breakPath;
    breakPath = path;
    return previous;
}

void breakProgram() {
    stopFlag = 0;
    if (breakPath) breakPath();
    endProgram(0);
}

}  // namespace tarvenox

/*
 * Carries out a break, from taking the request to the program's end.
 */
#include "platform/machine/stop.h"

#include "platform/machine/machine_state.h"

namespace tarvenox {

BreakPath setBreakPath(BreakPath path) {
    BreakPath previous = machineState.hooks.breakPath;
    machineState.hooks.breakPath = path;
    return previous;
}

void breakProgram() {
    // Lowered first, or a checkStop inside the break path would enter here again.
    stopFlag = 0;
    if (machineState.hooks.breakPath) machineState.hooks.breakPath();
    endProgram(0);
}

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/machine/stop.h"

#include "platform/machine/private/machine_state.h"

namespace tarvenox {

// Holds the break path and carries out a break, ending in endProgram.
BreakPath setBreakPath(BreakPath path) {
    BreakPath previous = machineState.hooks.breakPath;
    machineState.hooks.breakPath = path;
    return previous;
}

void breakProgram() {
    // Lowered first, so a checkStop inside the break path breaks again only on a new request.
    stopFlag = 0;
    if (machineState.hooks.breakPath) machineState.hooks.breakPath();
    const Presenter* presenter = activePresenter();
    endProgram(presenter != nullptr && presenter->lost() ? 1 : 0);
}

}  // namespace tarvenox

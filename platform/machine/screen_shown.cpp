// SPDX-License-Identifier: MIT
#include "platform/machine/screen_shown.h"

#include "platform/machine/private/machine_state.h"

namespace tarvenox {

// Swaps and runs two optional hooks held in machineState; the returned pointer lets a caller put
// the earlier hook back.
ScreenShownObserver setScreenShownObserver(ScreenShownObserver next) {
    ScreenShownObserver previous = machineState.hooks.screenShown;
    machineState.hooks.screenShown = next;
    return previous;
}

ShownWork setWorkAfterShown(ShownWork next) {
    ShownWork previous = machineState.hooks.afterShown;
    machineState.hooks.afterShown = next;
    return previous;
}

void screenShown() {
    if (machineState.hooks.screenShown) machineState.hooks.screenShown();
    // Read only after the observer has returned, so work the observer installs or clears counts in
    // this same call.
    if (machineState.hooks.afterShown) machineState.hooks.afterShown();
}

}  // namespace tarvenox

#include "platform/machine/screen_shown.h"

#include "platform/machine/machine_state.h"

namespace tarvenox {

ScreenShownObserver setScreenShownObserver(ScreenShownObserver next) {
    ScreenShownObserver previous = machineState.hooks.screenShown;
    machineState.hooks.screenShown = next;
    return previous;
}

void screenShown() {
    if (machineState.hooks.screenShown) machineState.hooks.screenShown();
}

}  // namespace tarvenox

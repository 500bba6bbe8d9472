/*
 * Puts the services back one after another, then clears the progress of the ways out and installs
 * their hooks.
 */
#include "platform/ending/services.h"

#include "platform/arith/clock.h"
#include "platform/capture/capture.h"
#include "platform/console/console.h"
#include "platform/ending/ending_state.h"
#include "platform/ending/ways_out.h"
#include "platform/keyboard/key_source.h"
#include "platform/machine/machine_state.h"
#include "platform/report/result_report.h"
#include "platform/screen/screen_model.h"

namespace tarvenox {

EndingState endingState;

void resetServices() {
    resetMachine();
    resetKeyboard();
    resetScreenModel();
    resetConsole();
    stopCapture();
    initReport(nullptr);
    setClockSource(nullptr);
    endingState = EndingState{};
    // Has to follow resetMachine, which sets the hooks to their defaults and would undo an earlier
    // installation.
    installWaysOut();
}

}  // namespace tarvenox

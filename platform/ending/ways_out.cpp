// SPDX-License-Identifier: MIT
#include "platform/ending/ways_out.h"

#include "platform/capture/capture.h"
#include "platform/keyboard/key_source.h"
#include "platform/machine/failure.h"
#include "platform/machine/program_end.h"
#include "platform/machine/signals.h"
#include "platform/machine/stop.h"
#include "platform/report/result_report.h"

namespace tarvenox {

// Ties the ways out to the machine's hooks, and after a crash gives the terminal back before the
// report and capture files are dealt with.
void crashCleanup() {
    restoreKeyboard();
    writeReportAfterCrash();
    removeCaptureTemporaries();
}

void installWaysOut() {
    setBreakPath(&breakPath);
    // May be entered again after a failure: endingState.stepsDone makes it carry on with the next
    // step.
    setEndSteps(&runEndSteps);
    setFailureHook(&reportFailure);
    setCrashCleanup(&crashCleanup);
    setJobControlHooks({&suspendKeyboard, &resumeKeyboard});
}

}  // namespace tarvenox

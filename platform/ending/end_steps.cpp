// SPDX-License-Identifier: MIT
#include "platform/arith/unit_choice.h"
#include "platform/console/console.h"
#include "platform/ending/private/ending_state.h"
#include "platform/ending/ways_out.h"
#include "platform/keyboard/key_source.h"
#include "platform/machine/presenter.h"
#include "platform/machine/program_end.h"
#include "platform/machine/screen_shown.h"
#include "platform/machine/signals.h"
#include "platform/machine/streams.h"
#include "platform/machine/user_messages.h"
#include "platform/report/result_report.h"

namespace tarvenox {
// How far the steps have got: a failure inside a step (a capture that cannot
// be written is not one, but the unit reset could be) comes back here and
// carries on with the next step instead of starting over.
void runEndSteps() {
    // A job in the background leaves the terminal alone (each step sees to
    // that), and nothing on the way out may stop it.
    if (inBackgroundOf(programInput()) || inBackgroundOf(programOutput())) ignoreTerminalStops();
    // The report's lines first: whichever way out this is, no test that
    // ended goes unrecorded.
    flushReport();
    if (endingState.stepsDone < 1) {
        endingState.stepsDone = 1;
        screenShown();
    }
    if (endingState.stepsDone < 2) {
        endingState.stepsDone = 2;
        shutdownPresenter();
        restoreKeyboard();
        // What the presenter's screen covered is said again where it is seen.
        repeatCoveredLines();
    }
    if (endingState.stepsDone < 3) {
        endingState.stepsDone = 3;
        writeConsoleToOutput();
    }
    if (endingState.stepsDone < 4) {
        endingState.stepsDone = 4;
        resetArithmeticUnit();
    }
    // Output that was lost is said where it can still be seen.
    reportOutputError();
    endingState.stepsDone = 0;
}

void endAtStartUp(int exitCode) {
    // The screen is still the empty model: a capture would show what nobody
    // saw.
    endingState.stepsDone = 1;
    endProgram(exitCode);
}

}  // namespace tarvenox

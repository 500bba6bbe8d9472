#include "platform/arith/unit_choice.h"
#include "platform/console/console.h"
#include "platform/ending/ways_out.h"
#include "platform/keyboard/key_source.h"
#include "platform/machine/presenter.h"
#include "platform/machine/screen_shown.h"

namespace tarvenox {
namespace {

// How far the steps have got. A failure inside a step (a capture that cannot
// be written is not one, but the unit reset could be) comes back here and
// carries on with the next step instead of starting over.
int stepsDone = 0;

}  // namespace

void runEndSteps() {
    if (stepsDone < 1) {
        stepsDone = 1;
        screenShown();
    }
    if (stepsDone < 2) {
        stepsDone = 2;
        shutdownPresenter();
        restoreKeyboard();
    }
    if (stepsDone < 3) {
        stepsDone = 3;
        writeConsoleToOutput();
    }
    if (stepsDone < 4) {
        stepsDone = 4;
        resetArithmeticUnit();
    }
    stepsDone = 0;
}

}  // namespace tarvenox

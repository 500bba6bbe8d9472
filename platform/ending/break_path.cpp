// SPDX-License-Identifier: MIT
#include "platform/console/console.h"
#include "platform/console/console_texts.h"
#include "platform/ending/private/ending_state.h"
#include "platform/ending/ways_out.h"
#include "platform/keyboard/keyboard.h"
#include "platform/machine/program_end.h"

namespace tarvenox {

void breakPath() {
    if (endingState.breaking) endProgram(0);  // a STOP tested on the way out
    RunningMark mark(endingState.breaking);
    discardTypeAhead();
    consoleWrite(breakText);
    closingPrompt();
}

}  // namespace tarvenox

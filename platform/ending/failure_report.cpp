// SPDX-License-Identifier: MIT
// The failure report, as the runtime wrote it through the console:
//   (line end) message (line end)
//   line=行番号がありません : module=TARVENOX at address SSSS:OOOO (line end)
#include <string>

#include "platform/console/console.h"
#include "platform/console/console_texts.h"
#include "platform/ending/private/ending_state.h"
#include "platform/ending/ways_out.h"
#include "platform/machine/failure.h"
#include "platform/machine/program_end.h"
#include "platform/text/program_texts.h"

namespace tarvenox {

void reportFailure(int errorNumber, std::uint32_t place) {
    // A failure while reporting one (or during the end steps) only ends.
    if (endingState.reporting) endProgram(255);
    RunningMark mark(endingState.reporting);
    char address[10];
    formatFailingPlace(place, address);
    consoleLineEnd();
    consoleWrite(failureMessage(errorNumber));
    consoleLineEnd();
    consoleWrite(reportLineLabel);
    consoleWrite(noLineNumberText);
    consoleWrite(reportModuleLabel);
    consoleWrite(moduleName);
    consoleWrite(reportAddressLabel);
    consoleWrite(address);
    consoleLineEnd();
    closingPrompt();
    endProgram(255);
}

}  // namespace tarvenox

/*
 * Plugs the ending and keyboard functions into the machine's hooks, through which control comes
 * back here on a break, end, failure, crash or job-control stop.
 */
#include "platform/ending/ways_out.h"

#include "platform/keyboard/key_source.h"
#include "platform/machine/failure.h"
#include "platform/machine/program_end.h"
#include "platform/machine/signals.h"
#include "platform/machine/stop.h"

namespace tarvenox {

void installWaysOut() {
    setBreakPath(&breakPath);
    setEndSteps(&runEndSteps);
    setFailureHook(&reportFailure);
    setCrashCleanup(&restoreKeyboard);
    setJobControlHooks({&suspendKeyboard, &resumeKeyboard});
}

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/ending/private/ending_state.h"

#include "platform/ending/ways_out.h"
#include "platform/machine/services.h"

namespace tarvenox {

// Keeps the one progress record that the ways out share; a service reset clears it, then installs
// their hooks again.
EndingState endingState;

namespace {

void resetEnding() {
    endingState = EndingState{};
    installWaysOut();
}

[[maybe_unused]] const bool registered = addServiceReset(&resetEnding);

}  // namespace
}  // namespace tarvenox

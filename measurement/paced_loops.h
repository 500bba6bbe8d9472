// SPDX-License-Identifier: MIT
#pragma once
// The timed loops at a pace (measurement/pace.h): the same passes, and after
// each one a sleep until that pass's share of the pace has passed since the
// loop began, so the counter climbs as it did on the reference machine.
// Kept apart from the timed loops, which the run calls when there is no pace.
#include <cstdint>

namespace tarvenox {

// testCounter <- 0, then the 15,001 passes, the last one ending no sooner
// than the pace after the start. The sleeps serve the presenter (a frame
// due is drawn meanwhile) and end at once on STOP, which breaks the program
// there; a service's failure is a failure report, as in the unpaced pass.
// Without a pace they run the passes without waiting.
void pacedTrigonometricLoop();
void pacedSquareRootLoop();

// The last paced loop's real work: its span without the sleeps (the passes
// and the pace's own clock readings).
std::int64_t pacedWorkNanoseconds();

}  // namespace tarvenox

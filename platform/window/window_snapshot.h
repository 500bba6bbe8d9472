// SPDX-License-Identifier: MIT
#pragma once
// What the window's thread draws from: a copy of the screen model as it is
// shown, taken on the program's thread.
#include "platform/screen/screen_model.h"

namespace tarvenox {

// Copies everything the screen shows: the text planes, the colours, the
// cursor and the shown graphics page (the page not shown is left as it was;
// the shown one is not copied again while the snapshot holds it as it is).
void takeSnapshot(const ScreenModel& model, ScreenModel& snapshot);

}  // namespace tarvenox

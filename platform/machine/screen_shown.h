// SPDX-License-Identifier: MIT
#pragma once
// The moments the screen is what the user looks at: the program begins to
// wait for a key, or it ends. One event, observed by whoever keeps a record
// of the screens (the capture); the code that waits only announces it.
namespace tarvenox {

using ScreenShownObserver = void (*)();

// nullptr: nobody observes. Returns the previous observer.
ScreenShownObserver setScreenShownObserver(ScreenShownObserver observer);

// Work held back until the screen is up (the result report's lines), run
// after the observer each time the screen is shown: the screen then comes
// first. nullptr: none. Returns the previous.
using ShownWork = void (*)();
ShownWork setWorkAfterShown(ShownWork work);

// Tells the observer, if any, then runs the held-back work. Never waits.
void screenShown();

}  // namespace tarvenox

#pragma once
// The moments the screen is what the user looks at: the program begins to
// wait for a key, or it ends. One event, observed by whoever keeps a record
// of the screens (the capture); the code that waits only announces it.
namespace tarvenox {

using ScreenShownObserver = void (*)();

// nullptr: nobody observes. Returns the previous observer.
ScreenShownObserver setScreenShownObserver(ScreenShownObserver observer);

// Tells the observer, if any. Never waits.
void screenShown();

}  // namespace tarvenox

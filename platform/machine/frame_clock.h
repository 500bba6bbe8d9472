// SPDX-License-Identifier: MIT
#pragma once
// The presenters' frame clock: a timer signal that raises presenterDue about
// hz times a second, so the due-check in the screen operations, pollKey and
// the STOP test stays one load and a branch.
namespace tarvenox {

// Starts (or restarts at the new rate) the clock; presenterDue is raised once
// at once so the first frame does not wait a tick. False when no timer could
// be made (errno tells why); presenterDue then stays as it was.
bool startFrameClock(int hz);

// Stops the clock; presenterDue is no longer raised. Does nothing when the
// clock is not running.
void stopFrameClock();

bool frameClockRunning();

// Holds a running clock's ticks back (a wait that needs no frames), and lets
// them go again at the same rate with presenterDue raised at once. Resting a
// clock that is not running, or waking one that is not resting, does nothing.
void restFrameClock();
void wakeFrameClock();

}  // namespace tarvenox

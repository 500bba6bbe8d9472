// SPDX-License-Identifier: MIT
#pragma once
// Waiting without a busy loop: the program blocks until a descriptor is
// ready, a signal handler has run (a frame is due, STOP, a hang-up, the
// process continued) or a time has passed. The handlers wake the waiter
// through a pipe of its own, so a signal that comes between the last check
// of the flags and the wait is never missed, whichever thread takes it.
#include <poll.h>

namespace tarvenox {

// Makes the pipe the handlers wake a waiter through, once, at start-up:
// made later (a window open, descriptors used up) it might not be had, and
// a wait could then miss its wake-up. False when it cannot be made (errno
// says why).
bool prepareWakePipe();

// Called by the signal handlers after they raised their flag: wakes a
// waiter, if there is one. Async-signal-safe; costs nothing when nobody waits.
void wakeWaiter();

// Returns at once when stopFlag, hangupFlag or presenterDue is up; otherwise
// waits until one of fds (their revents filled in) is ready, a signal
// handler has run, or timeoutMs milliseconds have passed (-1: no limit).
// dueEnds false: a frame already due does not end the wait at once (a pause
// that has just served one), the next tick of the frame clock still does.
// When the active presenter takes the wait over (handOverForWait), the frame
// clock rests for the wait and presenterDue is raised after it. May return early for no reason; callers look again and wait again. Never
// ends the program.
void waitForWake(pollfd* fds, int count, int timeoutMs, bool dueEnds = true);

// A short sleep inside a run that goes on (the paced loops): returns at
// once when stopFlag, hangupFlag or presenterDue is up, else after
// timeoutMs or when a signal handler has run. The presenter is not handed
// the wait: its frame clock goes on ticking, so frames come as they do
// between passes. May return early; never ends the program.
void sleepForWake(int timeoutMs);

// How a wait gives the processor back, called like poll(2): by default
// poll itself; a host with an event loop of its own (the page) installs one
// that returns to that loop meanwhile. nullptr: poll. Returns the previous.
using WaitFunction = int (*)(pollfd* fds, nfds_t count, int timeoutMs);
WaitFunction setWaitFunction(WaitFunction wait);

}  // namespace tarvenox

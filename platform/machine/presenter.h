// SPDX-License-Identifier: MIT
#pragma once
// How the screen model reaches the user. A presenter reads the model; the
// program's logic never sees it. Frames are due at about 60 Hz by the
// presenter's own clock, which only raises presenterDue; the display
// operations that write to the screen, pollKey and the STOP test call
// servicePresenter, which costs one load and a branch when nothing is due.
#include <memory>

#include "platform/machine/signal_flag.h"

namespace tarvenox {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Pump events (keys go to pushKey, STOP to requestStop) and present a
    // frame if one is due. Called often; must be cheap when nothing is due.
    virtual void service() = 0;
    // Restore whatever was taken over (window closed, terminal restored).
    virtual void shutdown() = 0;
    // True when the user can no longer answer (window closed).
    virtual bool closed() const { return false; }
    // True when the display itself went away (its connection lost): closed
    // too, and a break then ends with exit code 1.
    virtual bool lost() const { return false; }
    // True when keys typed at this presenter reach pollKey.
    virtual bool providesKeys() const { return false; }
    // With standard input redirected, keys come from it only: the presenter
    // then passes on STOP and close requests but no keys.
    virtual void setKeysEnabled(bool enabled) { (void)enabled; }
    // Called as the program begins to wait: hands the model as it is now to
    // a thread of the presenter's own, which keeps the screen shown and
    // raises presenterDue and calls wakeWaiter when it has keys or a STOP for
    // the program. True: the frame clock rests during the wait. Waits only
    // for a short handover.
    virtual bool handOverForWait() { return false; }
    // The process is about to stop (SIGTSTP) or to die by a signal: give the
    // terminal's screen back. Runs inside the signal handler, so
    // async-signal-safe work only.
    virtual void suspend() {}
    // The process continued (SIGCONT): take the screen again and draw all of
    // it at the next service. Inside the signal handler, like suspend.
    virtual void resume() {}
};

extern SignalFlag presenterDue;

// The active presenter (none: nullptr). Takes ownership.
void setPresenter(std::unique_ptr<Presenter> presenter);
Presenter* activePresenter();

// Calls the active presenter's service(); clears presenterDue first.
void runPresenter();

inline void servicePresenter() {
    if (peekFlag(presenterDue)) [[unlikely]]
        runPresenter();
}

// Shuts the active presenter down once; later calls do nothing.
void shutdownPresenter();

}  // namespace tarvenox

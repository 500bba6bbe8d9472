// SPDX-License-Identifier: MIT
#pragma once
// Which presenter shows the screen: TARVENOX_DISPLAY = window | terminal |
// none. Unset (or empty): a window when a graphical session is there and the
// window opens, else the terminal when standard input and output are both
// terminals and it opens, else none; each presenter passed over on the way
// is one line on standard error (the notice) before the next one opens.
#include <memory>
#include <string>

#include "platform/machine/presenter.h"
#include "platform/machine/settings.h"
#include "platform/machine/streams.h"

namespace tarvenox {

// nullptr with a reason when the presenter cannot be opened.
using PresenterOpener = std::unique_ptr<Presenter> (*)(const Settings& settings, std::string& whyNot);

struct PresenterSituation {
    const char* setting = nullptr;  // TARVENOX_DISPLAY, nullptr when unset
    bool graphicalSession = false;  // DISPLAY or WAYLAND_DISPLAY set
    bool terminalsOnBoth = false;   // standard input and output are terminals
    bool inBackground = false;      // of that terminal (timeout, a job sent to the background)
};

struct PresenterChoice {
    bool ok = true;
    std::string error;  // one line for standard error when !ok
    std::string notice;  // unset setting: the lines told (tellUser) on what was passed over and why
    std::unique_ptr<Presenter> presenter;  // nullptr: none
};

// Opens at most one presenter; the openers get the settings as they are. A
// setting that cannot be met is !ok, never a notice. A missing opener (nullptr)
// counts as "not part of this build". Writes the notice's lines to standard
// error as it goes (tellUser); ends nothing.
PresenterChoice choosePresenter(const PresenterSituation& situation, const Settings& settings, PresenterOpener window,
                                PresenterOpener terminal);

// The situation these settings and these facts of the program's streams make.
PresenterSituation presenterSituation(const Settings& settings, const StreamFacts& streams);

}  // namespace tarvenox

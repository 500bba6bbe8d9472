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

namespace tarvenox {

// nullptr with a reason when the presenter cannot be opened.
using PresenterOpener = std::unique_ptr<Presenter> (*)(const Settings& settings, std::string& whyNot);

struct DisplaySituation {
    const char* setting = nullptr;  // TARVENOX_DISPLAY, nullptr when unset
    bool graphicalSession = false;  // DISPLAY or WAYLAND_DISPLAY set
    bool terminalsOnBoth = false;   // standard input and output are terminals
    bool inBackground = false;      // of that terminal (timeout, a job sent to the background)
};

struct DisplayChoice {
    bool ok = true;
    std::string error;  // one line for standard error when !ok
    std::string notice;  // unset setting: the lines told (tellUser) on what was passed over and why
    std::unique_ptr<Presenter> presenter;  // nullptr: none
};

// The openers get the settings as they are.
DisplayChoice chooseDisplay(const DisplaySituation& situation, const Settings& settings, PresenterOpener window,
                            PresenterOpener terminal);

// The situation of this process with these settings.
DisplaySituation currentDisplaySituation(const Settings& settings);

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// Program entry: start-up, the main screen, and every way out.
#include <memory>
#include <string>

#include "platform/machine/presenter.h"
#include "platform/machine/settings.h"
#include "platform/machine/streams.h"

namespace tarvenox {

// How the entry gets its presenter, which lives outside the system's library
// (the program's choice: platform/presenters/open_presenter.h; the page's
// canvas): the one the settings and the program's streams ask for, nullptr
// for none. False, with one line for standard error in error, when the one
// asked for cannot be opened.
using PresenterChooser = bool (*)(const Settings& settings, const StreamFacts& streams,
                                  std::unique_ptr<Presenter>& presenter, std::string& error);

// The program: returns 0 or 1 where it ends before its screen (--help and
// --version, a display or wake-up pipe that cannot be had); every other end
// leaves the process through the end steps and does not return.
int programEntry(int argc, char** argv, char** envp, PresenterChooser openPresenter);

}  // namespace tarvenox

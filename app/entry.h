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

// The program. Never returns: every end, those of start-up included (--help
// and --version with exit code 0, a presenter or wake-up pipe that cannot be
// had with 1), leaves the process through the ending room's way out.
[[noreturn]] void programEntry(int argc, char** argv, char** envp, PresenterChooser openPresenter);

}  // namespace tarvenox

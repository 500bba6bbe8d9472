// SPDX-License-Identifier: MIT
#pragma once
// The presenters that show the screen model to a person, and the program's
// way to the one its settings and streams ask for.
#include <memory>
#include <string>

#include "platform/machine/presenter.h"
#include "platform/machine/settings.h"
#include "platform/machine/streams.h"

namespace tarvenox {

// Loads the window module (once) and opens its window, waiting until it is
// shown; nullptr with a reason when no window can be opened.
std::unique_ptr<Presenter> openWindowPresenter(const Settings& settings, std::string& whyNot);
// nullptr with a reason when standard input and output are not a usable terminal.
std::unique_ptr<Presenter> openTerminalPresenter(const Settings& settings, std::string& whyNot);

// The program's presenter (choosePresenter over the two above), nullptr for
// none. False, with one line for standard error in error, when the one the
// settings ask for cannot be opened. Ends nothing.
bool openChosenPresenter(const Settings& settings, const StreamFacts& streams, std::unique_ptr<Presenter>& presenter,
                         std::string& error);

}  // namespace tarvenox

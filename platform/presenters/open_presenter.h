// SPDX-License-Identifier: MIT
#pragma once
// The program's way to the presenter its settings and streams ask for: the
// window, loaded from its module, or the terminal.
#include <memory>
#include <string>

#include "platform/machine/presenter.h"
#include "platform/machine/settings.h"
#include "platform/machine/streams.h"

namespace tarvenox {

// Loads the window module (once) and opens its window, waiting until it is
// shown; nullptr with a reason when no window can be opened.
std::unique_ptr<Presenter> openWindowPresenter(const Settings& settings, std::string& whyNot);
// The program's presenter (choosePresenter over the window above and the
// terminal, platform/terminal/terminal_presenter.h), nullptr for none.
// False, with one line for standard error in error, when the one the
// settings ask for cannot be opened. Ends nothing.
bool openChosenPresenter(const Settings& settings, const StreamFacts& streams, std::unique_ptr<Presenter>& presenter,
                         std::string& error);

}  // namespace tarvenox

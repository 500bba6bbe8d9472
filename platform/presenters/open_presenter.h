// SPDX-License-Identifier: MIT
#pragma once
// The presenters that show the screen model to a person.
#include <memory>
#include <string>

#include "platform/machine/presenter.h"
#include "platform/machine/settings.h"

namespace tarvenox {

// nullptr with a reason when no window can be opened.
std::unique_ptr<Presenter> openWindowPresenter(const Settings& settings, std::string& whyNot);
// nullptr with a reason when standard input and output are not a usable terminal.
std::unique_ptr<Presenter> openTerminalPresenter(const Settings& settings, std::string& whyNot);

}  // namespace tarvenox

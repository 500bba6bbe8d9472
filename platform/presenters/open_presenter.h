#pragma once
// The presenters that show the screen model to a person.
#include <memory>
#include <string>

#include "platform/machine/presenter.h"

namespace tarvenox {

// nullptr with a reason when no window can be opened.
std::unique_ptr<Presenter> openWindowPresenter(std::string& whyNot);
// nullptr with a reason when standard input and output are not a usable terminal.
std::unique_ptr<Presenter> openTerminalPresenter(std::string& whyNot);

}  // namespace tarvenox

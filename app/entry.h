// SPDX-License-Identifier: MIT
#pragma once
// Program entry: start-up, the main screen, and every way out.
#include <memory>
#include <string>

#include "platform/machine/display_choice.h"

namespace tarvenox {

// How the entry opens the window and terminal presenters, which live outside
// the system's library. Each returns nullptr with a reason when it cannot.
struct PresenterFactories {
    PresenterOpener window = nullptr;
    PresenterOpener terminal = nullptr;
};

// Never returns to the caller except through the exit code.
int programEntry(int argc, char** argv, char** envp, const PresenterFactories& factories);

}  // namespace tarvenox

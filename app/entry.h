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

// The program: returns 0 or 1 where it ends before its screen (--help and
// --version, a display or wake-up pipe that cannot be had); every other end
// leaves the process through the end steps and does not return.
int programEntry(int argc, char** argv, char** envp, const PresenterFactories& factories);

}  // namespace tarvenox

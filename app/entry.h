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

// The program. Never returns: every end, those of start-up included (--help
// and --version with exit code 0, a presenter or wake-up pipe that cannot be
// had with 1), leaves the process through the ending room's way out.
[[noreturn]] void programEntry(int argc, char** argv, char** envp, const PresenterFactories& factories);

}  // namespace tarvenox

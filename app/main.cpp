// SPDX-License-Identifier: MIT
#include "app/entry.h"
#include "platform/presenters/open_presenter.h"

// Passes the process's arguments, environment and presenter chooser to programEntry, which never
// returns.
int main(int argc, char** argv, char** envp) {
    tarvenox::programEntry(argc, argv, envp, &tarvenox::openChosenPresenter);
}

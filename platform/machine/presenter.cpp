// SPDX-License-Identifier: MIT
#include "platform/machine/presenter.h"

#include "platform/machine/private/machine_state.h"

namespace tarvenox {

// Owns the single presenter slot and passes service and shutdown calls to whatever it holds.
void setPresenter(std::unique_ptr<Presenter> next) { machineState.presenter = std::move(next); }

Presenter* activePresenter() { return machineState.presenter.get(); }

void runPresenter() {
    // Cleared before the call, so a tick arriving during service stays raised for the next one.
    presenterDue = 0;
    if (machineState.presenter) machineState.presenter->service();
}

void shutdownPresenter() {
    if (!machineState.presenter) return;
    machineState.presenter->shutdown();
    machineState.presenter.reset();
}

}  // namespace tarvenox

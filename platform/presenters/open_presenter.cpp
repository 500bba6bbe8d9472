// SPDX-License-Identifier: MIT
// The program's choice between the window and the terminal.
#include "platform/presenters/open_presenter.h"

#include "platform/presenters/presenter_choice.h"
#include "platform/terminal/terminal_presenter.h"

namespace tarvenox {

// Turns the settings and stream facts into one choice of presenter and moves its result out: a
// failure writes only error, a success only presenter. The choice's notice is dropped here, since
// tell has already passed its lines to tellUser.
bool openChosenPresenter(const Settings& settings, const StreamFacts& streams, std::unique_ptr<Presenter>& presenter,
                         std::string& error) {
    PresenterChoice choice = choosePresenter(presenterSituation(settings, streams), settings, &openWindowPresenter,
                                             &openTerminalPresenter);
    if (!choice.ok) {
        error = std::move(choice.error);
        return false;
    }
    presenter = std::move(choice.presenter);
    return true;
}

}  // namespace tarvenox

// Until the terminal presenter exists, it cannot be opened.
#include "platform/presenters/open_presenter.h"

namespace tarvenox {

std::unique_ptr<Presenter> openTerminalPresenter(std::string& whyNot) {
    whyNot = "the terminal presenter is not built yet";
    return nullptr;
}

}  // namespace tarvenox

// Until the window and terminal presenters exist, neither can be opened.
#include "platform/presenters/open_presenter.h"

namespace tarvenox {

std::unique_ptr<Presenter> openWindowPresenter(std::string& whyNot) {
    whyNot = "the window presenter is not built yet";
    return nullptr;
}

std::unique_ptr<Presenter> openTerminalPresenter(std::string& whyNot) {
    whyNot = "the terminal presenter is not built yet";
    return nullptr;
}

}  // namespace tarvenox

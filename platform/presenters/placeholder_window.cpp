// Until the window presenter exists, it cannot be opened.
#include "platform/presenters/open_presenter.h"

namespace tarvenox {

std::unique_ptr<Presenter> openWindowPresenter(std::string& whyNot) {
    whyNot = "the window presenter is not built yet";
    return nullptr;
}

}  // namespace tarvenox

#include "platform/machine/presenter.h"

namespace tarvenox {

volatile std::sig_atomic_t presenterDue = 0;

namespace {
std::unique_ptr<Presenter> presenter;
}

void setPresenter(std::unique_ptr<Presenter> next) { presenter = std::move(next); }

Presenter* activePresenter() { return presenter.get(); }

void runPresenter() {
    presenterDue = 0;
    if (presenter) presenter->service();
}

void shutdownPresenter() {
    if (!presenter) return;
    presenter->shutdown();
    presenter.reset();
}

}  // namespace tarvenox

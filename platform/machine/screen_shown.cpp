#include "platform/machine/screen_shown.h"

namespace tarvenox {
namespace {
ScreenShownObserver observer = nullptr;
}  // namespace

ScreenShownObserver setScreenShownObserver(ScreenShownObserver next) {
    ScreenShownObserver previous = observer;
    observer = next;
    return previous;
}

void screenShown() {
    if (observer) observer();
}

}  // namespace tarvenox

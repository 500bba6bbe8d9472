// SPDX-License-Identifier: MIT
// The snapshot hand-over, on the program's thread: the model is copied
// outside the lock and swapped in under it, at a frame (never waiting) or as
// the program begins to wait (waiting for the lock only).
#include "platform/screen/screen_model.h"
#include "platform/window/window_presenter.h"
#include "platform/window/window_snapshot.h"

namespace tarvenox {

void WindowPresenter::service() {
    if (!thread.joinable()) return;
    if (keysWaiting.load(std::memory_order_acquire)) drainKeys();
    if (closed()) return;
    if (wantsFrame.load(std::memory_order_relaxed) && screenModel().version != postedVersion) postSnapshot(false);
}

bool WindowPresenter::handOverForWait() {
    if (!thread.joinable()) return false;
    // Keys still held are left alone: they raised presenterDue, which ends
    // the wait at once and brings them in with the next service.
    if (!closed() && screenModel().version != postedVersion) postSnapshot(true);
    return true;
}

void WindowPresenter::wakeWindowThread(bool evenIfLingering) {
    if (!evenIfLingering && !sleepingLong.load()) return;  // it looks by itself within a frame
    if (eventsUp && !wakePosted.exchange(true)) surface.wakeWaitingThread();
}

bool WindowPresenter::postSnapshot(bool mayWait) {
    const ScreenModel& model = screenModel();
    if (mayWait)
        pageDeferral.handedOver(model.pagesVersion, model.displayPage);
    else if (pageDeferral.skipFrame(model.pagesVersion, model.displayPage))
        return false;  // the next frame takes the page
    // The copy is the program thread's own until the swap, so the lock is
    // held for a few stores only.
    const std::uint64_t version = model.version;
    takeSnapshot(model, *staging);
    std::unique_lock held(lock, std::defer_lock);
    if (mayWait) {
        held.lock();
    } else if (!held.try_lock()) {
        return false;  // the next frame tick tries again
    }
    std::swap(staging, pending);
    pendingFresh = true;
    wantsFrame.store(false, std::memory_order_relaxed);
    wakeWindowThread(false);
    postedVersion = version;
    return true;
}

}  // namespace tarvenox

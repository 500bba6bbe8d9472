// SPDX-License-Identifier: MIT
// The window's thread: its life from the window's opening to its end (or to
// a lost display), and its loop of events, handovers and frames.
#include "platform/window/window_presenter.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/machine/frame_clock.h"
#include "platform/machine/stop.h"
#include "platform/machine/wake.h"
#include "platform/screen/screen_model.h"
#include "platform/window/quiet_standard_error.h"
#include "platform/window/window_pacing.h"
#include "platform/window/window_snapshot.h"

namespace tarvenox {

namespace {

// The signals sent to the process (STOP, the frame clock, the terminal's)
// go to the program's thread; faults stay with the thread that makes them.
sigset_t processSignals() {
    sigset_t set;
    sigfillset(&set);
    for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS}) sigdelset(&set, fault);
    return set;
}

}  // namespace

WindowPresenter::WindowPresenter()
    : pending(std::make_unique<ScreenModel>()),
      shown(std::make_unique<ScreenModel>()),
      staging(std::make_unique<ScreenModel>()) {
    // No page held yet: the first snapshot into each copies its page.
    for (ScreenModel* buffer : {pending.get(), shown.get(), staging.get()}) buffer->pagesVersion = ~std::uint64_t{0};
}

std::unique_ptr<WindowPresenter> WindowPresenter::open(const Options& options, std::string& whyNot) {
    std::unique_ptr<WindowPresenter> presenter(new WindowPresenter);
    WindowPresenter& self = *presenter;
    self.copyFolder = options.copyFolder;
    takeSnapshot(screenModel(), *self.pending);
    self.pendingFresh = true;
    self.postedVersion = screenModel().version;
    const sigset_t blocked = processSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    self.thread = std::thread(&WindowPresenter::run, &self, options);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    pthread_setname_np(self.thread.native_handle(), "tarvenox-window");
    {
        std::unique_lock held(self.lock);
        self.done.wait(held, [&] { return self.opened || self.openFailed; });
    }
    if (!self.openWarning.empty()) std::fprintf(stderr, "%s\n", self.openWarning.c_str());
    if (self.openFailed) {
        whyNot = self.openError;
        self.shutdown();
        return nullptr;
    }
    self.frameScale = self.surface.scale();
    if (options.frameClock) {
        if (!startFrameClock(windowFramesPerSecond)) {
            whyNot = std::string("no frame clock: ") + std::strerror(errno);
            self.shutdown();
            return nullptr;
        }
        self.clockStarted = true;
    }
    return presenter;
}

WindowPresenter::~WindowPresenter() { shutdown(); }

void WindowPresenter::shutdown() {
    if (clockStarted) {
        stopFrameClock();
        clockStarted = false;
    }
    if (!thread.joinable()) return;
    // A crash on the window's thread lands here through the crash clean-up:
    // that thread cannot wait for itself.
    if (std::this_thread::get_id() == windowThread.load()) {
        thread.detach();
        return;
    }
    bool sleepsForGood;
    {
        std::unique_lock held(lock);
        quitting = true;
        wakeWindowThread(true);
        done.wait(held, [&] { return ended; });
        sleepsForGood = abandoned;
    }
    if (sleepsForGood)
        thread.detach();
    else
        thread.join();
}

void WindowPresenter::displayLost(void* presenter) {
    WindowPresenter& self = *static_cast<WindowPresenter*>(presenter);
    // Lost while the window opened: the program's standard error back, and
    // the reason goes to whoever asked for the window.
    QuietStandardError::endNow();
    const bool onWindowThread = std::this_thread::get_id() == self.windowThread.load();
    std::unique_lock held(self.lock);
    if (self.opened || !onWindowThread) {
        constexpr char line[] = "tarvenox: the display connection was lost\n";
        [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line, sizeof line - 1);
    }
    // Only the window's thread talks to the display; should any other meet
    // the loss, it cannot be parked, and Xlib would exit.
    if (!onWindowThread) _exit(1);
    if (!self.opened) {
        self.openFailed = true;
        self.openError = "the display connection was lost";
    } else {
        self.isLost.store(true);
        self.isClosed.store(true);
        requestStop();
        wakeWaiter();
    }
    self.eventsUp = false;
    self.abandoned = true;
    self.ended = true;
    self.done.notify_all();
}

void WindowPresenter::run(const Options& options) {
    windowThread.store(std::this_thread::get_id());
    WindowSurfaceOptions surfaceOptions{options.scale, options.scaleSetting, options.videoDriver};
    surfaceOptions.onLost = &WindowPresenter::displayLost;
    surfaceOptions.lostContext = this;
    std::string whyNot, warning;
    bool made;
    {
        // Xlib, libwayland and the GL drivers write to standard error
        // directly while SDL looks for a display and makes the window.
        const QuietStandardError quiet;
        made = surface.create(surfaceOptions, whyNot, warning);
        if (!made) surface.destroy();
    }
    std::unique_lock held(lock);
    openWarning = warning;
    (made ? opened : openFailed) = true;
    openError = whyNot;
    eventsUp = made;
    done.notify_all();
    if (!made) {
        ended = true;
        return;
    }
    bool first = true;
    for (;;) {
        if (!first) {
            // A handover posts a wake after it is made (a snapshot only while
            // this thread sleeps long), so one made while this thread was
            // busy ends the wait at once.
            unsigned timeout = nextWaitMs();
            bool wait = true;
            if (WindowSurface::ticksMs() - lastSnapshotMs < lingerMs) {
                timeout = std::min(timeout, frameCheckMs);
            } else {
                sleepingLong.store(true);
                wait = !pendingFresh;  // handed over before the store, without a wake
            }
            held.unlock();
            SDL_Event event;
            if (wait && surface.waitEvent(event, timeout)) applyHere(translateWindowEvent(event));
            sleepingLong.store(false);
            wakePosted.store(false);
            held.lock();
        }
        if (quitting) break;
        const std::function<void()>* work = call;
        if (pendingFresh) {
            std::swap(pending, shown);
            pendingFresh = false;
            frameOutdated = true;
            lastSnapshotMs = WindowSurface::ticksMs();
        }
        const std::uint64_t settling = settleAsked;
        held.unlock();
        if (work != nullptr) (*work)();
        pumpEvents();
        if (first) {
            drawAndPresent(*shown, blinkLitAt(WindowSurface::ticksMs()));
            frameCostMs = 0;  // the first frame also pays for setting the renderer up
            first = false;
        } else {
            presentIfDue();
        }
        held.lock();
        if (work != nullptr) call = nullptr;
        const bool settled = settling != settleDone;
        settleDone = settling;
        // A snapshot handed over before the frame gap has passed waits here
        // for it (nextWaitMs), so the program need not know the gap.
        wantsFrame.store(!pendingFresh && !frameOutdated, std::memory_order_relaxed);
        if (work != nullptr || settled) done.notify_all();
    }
    eventsUp = false;
    held.unlock();
    surface.destroy();
    held.lock();
    ended = true;
    done.notify_all();
}

}  // namespace tarvenox

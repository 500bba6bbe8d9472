// SPDX-License-Identifier: MIT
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

#include "platform/keyboard/type_ahead.h"
#include "platform/machine/frame_clock.h"
#include "platform/machine/stop.h"
#include "platform/machine/wake.h"
#include "platform/screen/screen_model.h"
#include "platform/window/quiet_standard_error.h"
#include "platform/window/window_copy.h"
#include "platform/window/window_snapshot.h"

namespace tarvenox {

namespace {

constexpr int framesPerSecond = 60;
// No frame sooner than this after the last one.
constexpr double minimumFrameGapMs = 1000.0 / framesPerSecond - 4;
// Where a frame is dear (a renderer without a graphics card), frames come
// less often, so that presenting takes at most this share of the time: the
// window's thread and the display server then leave the processors to the
// timed loops.
constexpr double mostPresentingShare = 0.1;
// For this long after a snapshot came, the window's thread looks for the next
// one each frame by itself, so that the program's thread hands snapshots over
// without a call into SDL; after that it sleeps until it is woken.
constexpr std::uint64_t lingerMs = 100;
constexpr unsigned frameCheckMs = 1000 / framesPerSecond;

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
        if (!startFrameClock(framesPerSecond)) {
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

double WindowPresenter::frameGapMs() const { return std::max(minimumFrameGapMs, frameCostMs / mostPresentingShare); }

// Until the blink phase flips, or sooner when a frame waits for its gap.
// Keys and handovers end the wait early.
unsigned WindowPresenter::nextWaitMs() const {
    const std::uint64_t now = WindowSurface::ticksMs();
    std::uint64_t wait = blinkHalfPeriodMs - now % blinkHalfPeriodMs;
    if ((needsRedraw || frameOutdated) && !closed()) {
        const double left = frameGapMs() - static_cast<double>(now - lastPresentMs);
        wait = std::min(wait, static_cast<std::uint64_t>(std::max(left, 0.0)) + 1);
    }
    return static_cast<unsigned>(wait);
}

void WindowPresenter::pumpEvents() {
    SDL_Event event;
    while (surface.pollEvent(event)) applyHere(translateWindowEvent(event));
}

void WindowPresenter::presentIfDue() {
    if (closed()) return;
    const std::uint64_t now = WindowSurface::ticksMs();
    const bool lit = blinkLitAt(now);
    const bool changed = needsRedraw || frameOutdated || lit != shownLit;
    if (changed && static_cast<double>(now - lastPresentMs) >= frameGapMs()) drawAndPresent(*shown, lit);
}

void WindowPresenter::drawAndPresent(const ScreenModel& model, bool blinkLit) {
    const double start = WindowSurface::preciseMs();
    surface.draw(model, blinkLit);
    surface.present();
    shownLit = blinkLit;
    needsRedraw = false;
    frameOutdated = false;
    lastPresentMs = WindowSurface::ticksMs();
    const double cost = WindowSurface::preciseMs() - start;
    frameCostMs = frameCostMs == 0 ? cost : (3 * frameCostMs + cost) / 4;
}

void WindowPresenter::applyHere(const WindowAction& action) {
    switch (action.kind) {
        case WindowAction::Kind::none: break;
        case WindowAction::Kind::keys:
            if (!providesKeys()) break;
            {
                std::lock_guard held(lock);
                typed.insert(typed.end(), action.keys.begin(), action.keys.end());
                keysWaiting.store(true, std::memory_order_release);
            }
            // The program may be waiting with its frame clock at rest.
            presenterDue = 1;
            wakeWaiter();
            break;
        case WindowAction::Kind::stop:
            requestStop();
            wakeWaiter();
            break;
        case WindowAction::Kind::close:
            // The close button and SDL's quit event after it: one STOP.
            if (closed()) break;
            isClosed.store(true, std::memory_order_relaxed);
            requestStop();
            wakeWaiter();
            surface.hide();
            break;
        case WindowAction::Kind::toggleFullScreen:
            surface.toggleFullScreen();
            needsRedraw = true;
            break;
        case WindowAction::Kind::copyScreen: copyScreen(*shown, copyFolder); break;
        case WindowAction::Kind::redraw: needsRedraw = true; break;
    }
}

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

void WindowPresenter::drainKeys() {
    std::vector<KeyText> keys;
    {
        // Keys left behind now come with the next service.
        std::unique_lock held(lock, std::try_to_lock);
        if (!held.owns_lock()) return;
        keys.swap(typed);
        keysWaiting.store(false, std::memory_order_relaxed);
    }
    // Key buffer writes stay on the program's thread.
    if (providesKeys())
        for (const KeyText& key : keys) pushKey(key);
}

void WindowPresenter::callOnWindowThread(const std::function<void()>& work) {
    if (!thread.joinable()) return;
    std::unique_lock held(lock);
    if (ended) return;
    call = &work;
    wakeWindowThread(true);
    done.wait(held, [&] { return call == nullptr || ended; });
}

void WindowPresenter::settle() {
    if (!thread.joinable()) return;
    if (screenModel().version != postedVersion) postSnapshot(true);
    std::unique_lock held(lock);
    const std::uint64_t ticket = ++settleAsked;
    wakeWindowThread(true);
    done.wait(held, [&] { return settleDone >= ticket || ended; });
}

void WindowPresenter::apply(const WindowAction& action) {
    postSnapshot(true);
    callOnWindowThread([&] { applyHere(action); });
}

void WindowPresenter::presentNow(bool blinkLit) {
    postSnapshot(true);
    callOnWindowThread([&] { drawAndPresent(*shown, blinkLit); });
}

bool WindowPresenter::readBack(bool blinkLit, std::vector<std::uint8_t>& rgb, int& width, int& height) {
    bool read = false;
    postSnapshot(true);
    callOnWindowThread([&] {
        surface.draw(*shown, blinkLit);
        read = surface.readBack(rgb, width, height);
    });
    return read;
}

bool WindowPresenter::fullScreen() {
    bool full = false;
    callOnWindowThread([&] { full = surface.fullScreen(); });
    return full;
}

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// The screen in an SDL2 window: the composed 640 x 400 frame enlarged by a
// whole number with square pixels. The window belongs to a thread of its
// own, which pumps its events and composes and presents from a snapshot of
// the model, so a frame never runs inside the program's steps. service(), on
// the program's thread, hands a snapshot over when the model changed and the
// window is ready for a frame, and moves typed keys to pushKey; it never
// waits for the window's thread. That thread sleeps on the display's events
// until a handover, a key or the next blink phase (while snapshots flow, it
// looks for the next one each frame instead of being woken), and wakes the
// program's waits itself for keys and STOP.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/keyboard/keyboard.h"
#include "platform/machine/presenter.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_page_deferral.h"
#include "platform/window/window_surface.h"

namespace tarvenox {

class WindowPresenter final : public Presenter {
public:
    struct Options {
        Options() = default;
        Options(int wholeScale, bool ownFrameClock) : scale(wholeScale), frameClock(ownFrameClock) {}
        int scale = 0;           // 0: the scale setting, else the largest that fits the desktop
        bool frameClock = true;  // false: snapshots only when service() runs by other means
        std::string scaleSetting;   // TARVENOX_SCALE
        std::string videoDriver;    // SDL_VIDEODRIVER as the user asked for it
        std::string copyFolder;     // where the COPY key writes (empty: the current folder)
    };

    // Starts the window's thread and waits until it has shown the window;
    // nullptr with a reason when SDL cannot open one (or no frame clock can
    // be had).
    static std::unique_ptr<WindowPresenter> open(const Options& options, std::string& whyNot);
    ~WindowPresenter() override;

    // Never waits for the window's thread beyond a short handover.
    void service() override;
    // Closes the window and joins its thread. From the window's own thread
    // (a crash there) and after the display was lost it lets the thread go
    // instead, and calls nothing of SDL. Safe from any thread, at any time.
    void shutdown() override;
    bool closed() const override { return isClosed.load(std::memory_order_relaxed); }
    bool lost() const override { return isLost.load(std::memory_order_relaxed); }
    bool providesKeys() const override { return keysEnabled.load(std::memory_order_relaxed) && !closed(); }
    void setKeysEnabled(bool enabled) override { keysEnabled.store(enabled, std::memory_order_relaxed); }
    // Hands over the model as it is now. Waits for the handover only.
    bool handOverForWait() override;

    // The whole number the frame is enlarged by.
    int scale() const { return frameScale; }

private:
    // The tests' entry points (window_test_hooks.h).
    friend class WindowTestHooks;

    WindowPresenter();
    // The thread's life (window_presenter.cpp).
    void run(const Options& options);  // the window's thread
    // Inside Xlib, on the thread that met the lost connection: one line on
    // standard error, the window closed, a STOP for the program.
    static void displayLost(void* presenter);
    // Frame pacing, on the window's thread (window_pacing.cpp).
    void presentIfDue();
    double frameGapMs() const;
    unsigned nextWaitMs() const;
    void drawAndPresent(const ScreenModel& model, bool blinkLit);
    // The snapshot hand-over (window_handover.cpp). Hands the model over;
    // without mayWait gives up (false) when the window's thread holds the
    // handover at that moment, or for one frame after the shown page changed
    // (PageChangeDeferral).
    bool postSnapshot(bool mayWait);
    // With the lock held: ends the window thread's wait for events; without
    // evenIfLingering only when it sleeps past the next frame.
    void wakeWindowThread(bool evenIfLingering);
    // The events and their keys' transfer (window_key_transfer.cpp).
    void pumpEvents();
    void applyHere(const WindowAction& action);
    void drainKeys();  // on the program's thread; never waits for the lock

    // The window's thread alone.
    WindowSurface surface;
    std::string copyFolder;
    bool needsRedraw = true;
    bool shownLit = true;
    bool frameOutdated = true;  // shown holds a snapshot not yet presented
    std::uint64_t lastPresentMs = 0;
    std::uint64_t lastSnapshotMs = 0;
    double frameCostMs = 0;  // compose and present, smoothed

    // Handed over under the lock. The window's thread is woken by an SDL
    // event, so that it can sleep on the display's connection meanwhile.
    std::mutex lock;
    std::condition_variable done;  // back to the program's thread
    std::unique_ptr<ScreenModel> pending, shown;
    bool pendingFresh = false;
    bool eventsUp = false;  // SDL's events exist: wakes may be posted
    bool quitting = false;
    bool opened = false, openFailed = false, ended = false;
    bool abandoned = false;  // the display was lost: the thread sleeps in Xlib for good
    std::string openError, openWarning;
    const std::function<void()>* call = nullptr;  // a test's work for the window's thread
    std::uint64_t settleAsked = 0, settleDone = 0;  // the tests' settles
    std::vector<KeyText> typed;

    std::atomic<bool> wakePosted{false};  // a wake is on its way, not yet taken
    std::atomic<bool> sleepingLong{false};  // past the next frame: a snapshot must wake it
    std::atomic<bool> keysWaiting{false};
    std::atomic<bool> wantsFrame{true};  // the window could present a new snapshot now
    std::atomic<bool> keysEnabled{true};
    std::atomic<bool> isClosed{false};
    std::atomic<bool> isLost{false};
    std::atomic<std::thread::id> windowThread{};

    // The program's thread alone.
    std::unique_ptr<ScreenModel> staging;  // the next snapshot, copied outside the lock
    PageChangeDeferral pageDeferral;
    std::thread thread;
    std::uint64_t postedVersion = 0;
    bool clockStarted = false;
    int frameScale = 1;
};

}  // namespace tarvenox

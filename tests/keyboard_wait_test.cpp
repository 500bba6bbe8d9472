// SPDX-License-Identifier: MIT
// The wait between empty polls: whatever comes while the key loop waits
// ends the wait, from whichever thread it comes: a key, the end of the
// input, STOP, a stop signal, a due frame; and a held Escape is not slept
// through. A wait that never ended would hang the test: a watchdog then
// breaks it with a STOP, and the case fails on what it finds.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/keyboard/key_source.h"
#include "platform/keyboard/keyboard.h"
#include "platform/machine/frame_clock.h"
#include "platform/machine/presenter.h"
#include "platform/machine/services.h"
#include "platform/machine/signals.h"
#include "platform/machine/stop.h"
#include "platform/machine/streams.h"
#include "platform/machine/wake.h"

namespace tarvenox {
namespace {

// Breaks a wait that is still going after a generous deadline.
class Watchdog {
public:
    Watchdog()
        : thread_([this] {
              const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
              while (!done_ && std::chrono::steady_clock::now() < deadline)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (done_) return;
              fired_ = true;
              requestStop();
              wakeWaiter();
          }) {}
    ~Watchdog() {
        done_ = true;
        thread_.join();
    }
    bool fired() const { return fired_; }

private:
    std::atomic<bool> done_{false}, fired_{false};
    std::thread thread_;
};

class WaitForInput : public ::testing::Test {
protected:
    void SetUp() override { resetServices(); }
    void TearDown() override {
        stopFrameClock();
        resetServices();
        for (int fd : fds)
            if (fd >= 0) close(fd);
    }
    // The program's input is the read end of a pipe, the test holds the other.
    void pipedInput() {
        ASSERT_EQ(pipe(fds), 0);
        setProgramStreams(fds[0], 1);
        chooseKeySource();
        ASSERT_EQ(keySource(), KeySource::redirectedInput);
    }
    // The key loop's round, with what comes done from another thread while
    // it waits: the key that ended it, or the empty text.
    KeyText waitWhile(const std::function<void()>& meanwhile) {
        Watchdog watchdog;
        std::thread other(meanwhile);
        KeyText key = pollKey();
        while (key.empty() && !keyInputEnded() && !stopFlag && !presenterDue) {
            waitForInput();
            key = pollKey();
        }
        other.join();
        EXPECT_FALSE(watchdog.fired()) << "the wait did not end by itself";
        return key;
    }
    int fds[2] = {-1, -1};
};

TEST_F(WaitForInput, EndsForAKeyTheEndOfTheInputAndStop) {
    pipedInput();
    EXPECT_EQ(waitWhile([&] { (void)!write(fds[1], "\r", 1); }), singleKey(13));
    EXPECT_EQ(stopFlag, 0);

    // STOP as the signal handlers request it.
    EXPECT_TRUE(waitWhile([] {
                    requestStop();
                    wakeWaiter();
                }).empty());
    EXPECT_EQ(stopFlag, 1);
    stopFlag = 0;

    EXPECT_TRUE(waitWhile([&] {
                    close(fds[1]);
                    fds[1] = -1;
                }).empty());
    EXPECT_TRUE(keyInputEnded());
}

TEST_F(WaitForInput, EndsForAStopSignalTakenByAnyThreadAndForADueFrame) {
    pipedInput();
    installSignalHandlers();
    // The signal goes to the process: the other thread may be the one that takes it.
    EXPECT_TRUE(waitWhile([] { kill(getpid(), SIGTERM); }).empty());
    EXPECT_EQ(stopFlag, 1);
    stopFlag = 0;

    // The frame clock's tick; nothing serves the frame here, so it stays due.
    ASSERT_TRUE(startFrameClock(60));
    presenterDue = 0;
    Watchdog watchdog;
    while (!presenterDue && !stopFlag) waitForInput();
    EXPECT_EQ(presenterDue, 1);
    EXPECT_FALSE(watchdog.fired());
}

// A presenter with a thread of its own, which takes the wait over.
class SelfServingPresenter final : public Presenter {
public:
    void service() override {}
    void shutdown() override {}
    bool handOverForWait() override {
        ++handOvers;
        return true;
    }
    std::atomic<int> handOvers{0};
};

TEST_F(WaitForInput, ASelfServingPresenterRestsTheClockAndEndsTheWaitItself) {
    pipedInput();
    auto owned = std::make_unique<SelfServingPresenter>();
    SelfServingPresenter& presenter = *owned;
    setPresenter(std::move(owned));
    // Ticks every 10 ms would end some 30 waits before the presenter's wake.
    ASSERT_TRUE(startFrameClock(100));
    std::atomic<bool> woke{false};
    Watchdog watchdog;
    std::thread own([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        woke = true;
        presenterDue = 1;  // as the window's thread does for a typed key
        wakeWaiter();
    });
    int endedEarly = 0;
    while (!woke && !stopFlag) {
        presenterDue = 0;
        waitForInput();
        if (!woke) ++endedEarly;
    }
    own.join();
    EXPECT_FALSE(watchdog.fired());
    // A tick already on its way as the clock rests may still end one wait.
    EXPECT_LE(endedEarly, 3);
    EXPECT_GE(presenter.handOvers, 1);
    EXPECT_EQ(presenterDue, 1);
    EXPECT_TRUE(frameClockRunning());
}

TEST_F(WaitForInput, ALoneEscapeFromTheTerminalIsGivenWhenItsWaitIsOver) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    fds[0] = master;
    fds[1] = slave;
    setProgramStreams(slave, slave);
    chooseKeySource();
    ASSERT_EQ(keySource(), KeySource::rawTerminal);
    // The first poll takes raw mode; Escape is held for more bytes, then given.
    EXPECT_TRUE(pollKey().empty());
    EXPECT_EQ(waitWhile([&] { (void)!write(master, "\x1b", 1); }), singleKey(27));
}

}  // namespace
}  // namespace tarvenox

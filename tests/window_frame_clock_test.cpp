// SPDX-License-Identifier: MIT
#include "platform/machine/frame_clock.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/machine/presenter.h"

namespace tarvenox {
namespace {

// Looks at the flag about once a millisecond and returns as soon as it is up, so a generous limit
// costs time only when a tick fails to come. The steady clock keeps a change of the system time
// from stretching or cutting the wait.
bool waitForDue(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (presenterDue) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look, as the flag may have gone up during the final sleep.
    return presenterDue != 0;
}

class FrameClock : public ::testing::Test {
protected:
    // Also runs after a failed ASSERT, so no clock ticks on into the next test. The clock stops
    // before the flag is cleared; the other way round a tick could raise it again.
    void TearDown() override {
        stopFrameClock();
        presenterDue = 0;
    }
};

TEST_F(FrameClock, RaisesTheFlagAgainAndAgainUntilStopped) {
    presenterDue = 0;
    ASSERT_TRUE(startFrameClock(200));
    EXPECT_TRUE(frameClockRunning());
    EXPECT_EQ(presenterDue, 1) << "the first frame waits for no tick";
    for (int tick = 0; tick < 3; ++tick) {
        // Cleared before each wait, so every pass needs a fresh tick and not the flag left by the
        // start or by the pass before.
        presenterDue = 0;
        EXPECT_TRUE(waitForDue(std::chrono::seconds(10))) << "tick " << tick;
    }
    stopFrameClock();
    EXPECT_FALSE(frameClockRunning());
    presenterDue = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(presenterDue, 0);
    stopFrameClock();  // twice is harmless
}

TEST_F(FrameClock, RestartsAtANewRate) {
    ASSERT_TRUE(startFrameClock(1));
    // Started again with no stop between: a running clock must accept a new rate.
    ASSERT_TRUE(startFrameClock(500));
    // Drops the flag the start itself raises, so only a real tick can end the wait.
    presenterDue = 0;
    EXPECT_TRUE(waitForDue(std::chrono::seconds(10)));
}

TEST_F(FrameClock, RestsWithoutTicksAndWakesAtOnceAtItsRate) {
    restFrameClock();  // not running: nothing to rest
    wakeFrameClock();
    EXPECT_FALSE(frameClockRunning());
    // Waking a clock that was never started must not announce a frame either.
    EXPECT_EQ(presenterDue, 0);

    ASSERT_TRUE(startFrameClock(200));
    restFrameClock();
    EXPECT_TRUE(frameClockRunning()) << "a resting clock still runs";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a tick already on its way lands
    presenterDue = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(presenterDue, 0) << "ticks while resting";
    wakeFrameClock();
    EXPECT_EQ(presenterDue, 1) << "the frame after a rest waits for no tick";
    for (int tick = 0; tick < 3; ++tick) {
        presenterDue = 0;
        EXPECT_TRUE(waitForDue(std::chrono::seconds(10))) << "tick " << tick << " after the rest";
    }
}

TEST_F(FrameClock, RefusesARateBelowOne) {
    // Cleared first, so that EINVAL below can only come from this call.
    errno = 0;
    EXPECT_FALSE(startFrameClock(0));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(frameClockRunning());
}

// A blocking read elsewhere in the program must not fail with EINTR because
// of the ticks.
TEST_F(FrameClock, TicksDoNotBreakABlockingRead) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_TRUE(startFrameClock(1000));
    std::thread writer([&] {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);  // ticks go to the reader
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const char byte = 'k';
        (void)!write(fds[1], &byte, 1);
    });
    char got = 0;
    const ssize_t n = read(fds[0], &got, 1);
    // Saved at once, because join and close may overwrite errno before it is reported.
    const int why = errno;
    writer.join();
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(n, 1) << "errno " << why;
    EXPECT_EQ(got, 'k');
}

}  // namespace
}  // namespace tarvenox

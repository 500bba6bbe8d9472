// SPDX-License-Identifier: MIT
// timerSeconds: the time of day turned into seconds on the unit, in both modes.
#include <gtest/gtest.h>

#include <ctime>

#include "platform/arith/clock.h"
#include "platform/arith/unit_choice.h"
#include "support/unit_modes.h"

namespace tarvenox {
namespace {

TimeOfDay fakeTime;
TimeOfDay readFakeTime() { return fakeTime; }

class ClockTest : public ::testing::TestWithParam<ArithmeticMode> {
protected:
    void SetUp() override {
        selectArithmeticMode(GetParam());
        setClockSource(&readFakeTime);
    }
    void TearDown() override {
        setClockSource(nullptr);
        resetArithmeticUnit();
    }
};

struct Reading {
    TimeOfDay time;
    float seconds;  // exactly representable
};

TEST_P(ClockTest, Readings) {
    const Reading readings[] = {
        {{0, 0, 0, 0}, 0.0f},
        {{0, 0, 0, 1}, 0.01f},  // 0x3C23D70A
        {{0, 0, 1, 0}, 1.0f},
        {{9, 6, 8, 0}, 32768.0f},
        {{12, 0, 0, 1}, 43200.01171875f},
        {{18, 12, 16, 1}, 65536.0078125f},  // the step is 2^-7 there
        {{23, 59, 59, 99}, 86399.9921875f},
    };
    for (const Reading& r : readings) {
        SCOPED_TRACE(::testing::Message() << r.time.hours << ':' << r.time.minutes << ':' << r.time.seconds << '.'
                                        << r.time.hundredths);
        fakeTime = r.time;
        EXPECT_EQ(timerSeconds().bits, singleFromFloat(r.seconds).bits);
    }
    fakeTime = {0, 0, 0, 1};
    EXPECT_EQ(timerSeconds().bits, 0x3C23D70Au);
}

INSTANTIATE_TEST_SUITE_P(Modes, ClockTest, ::testing::ValuesIn(testing::testedModes()), testing::modeName);

// The system clock: local time of day, hundredths truncated from nanoseconds.
TEST(SystemClock, ReadsLocalTimeOfDay) {
    // The same clock as the reading: time() may run on a coarser one that
    // lags a few milliseconds behind across a second's change.
    timespec before{}, after{};
    clock_gettime(CLOCK_REALTIME, &before);
    TimeOfDay now = systemTimeOfDay();
    clock_gettime(CLOCK_REALTIME, &after);
    std::tm local{};
    localtime_r(&before.tv_sec, &local);
    if (before.tv_sec == after.tv_sec) {
        EXPECT_EQ(now.hours, local.tm_hour);
        EXPECT_EQ(now.minutes, local.tm_min);
        EXPECT_EQ(now.seconds, local.tm_sec);
    }
    EXPECT_GE(now.hundredths, 0);
    EXPECT_LE(now.hundredths, 99);
}

}  // namespace
}  // namespace tarvenox

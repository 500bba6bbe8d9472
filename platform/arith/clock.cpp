// SPDX-License-Identifier: MIT
// The time of day, read from the system clock or from a test's source, and
// turned into seconds on the arithmetic unit.
#include "platform/arith/clock.h"

#include <ctime>

#include "platform/arith/arithmetic.h"
#include "platform/machine/services.h"

namespace tarvenox {
namespace {

ClockSource clockSource = &systemTimeOfDay;

// A whole number below 100 as a single, exactly, through the unit.
Single smallWholeNumber(int value) { return store(int16ToValue(static_cast<std::int16_t>(value))); }

constexpr Single sixty = singleFromFloat(60.0f);
constexpr Single hundred = singleFromFloat(100.0f);

}  // namespace

TimeOfDay systemTimeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    TimeOfDay time;
    time.hours = local.tm_hour;
    time.minutes = local.tm_min;
    time.seconds = local.tm_sec;
    time.hundredths = static_cast<int>(now.tv_nsec / 10000000);
    return time;
}

void loadTimeZone() { tzset(); }

void setClockSource(ClockSource source) { clockSource = source != nullptr ? source : &systemTimeOfDay; }

// N = ((h * 60 + m) * 60 + s) * 100 + c is at most 8,639,999: every step is
// exact; only the division by 100 rounds (to 64 bits, then to a single).
Single timerSeconds() {
    TimeOfDay time = clockSource();
    WorkingValue n = int16ToValue(static_cast<std::int16_t>(time.hours));
    n = multiply(n, sixty);
    n = add(n, smallWholeNumber(time.minutes));
    n = multiply(n, sixty);
    n = add(n, smallWholeNumber(time.seconds));
    n = multiply(n, hundred);
    n = add(n, smallWholeNumber(time.hundredths));
    return store(divide(n, hundred));
}

namespace {

[[maybe_unused]] const bool registered = addServiceReset([] { setClockSource(nullptr); });
}  // namespace

}  // namespace tarvenox

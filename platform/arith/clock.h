// SPDX-License-Identifier: MIT
#pragma once
// The time-of-day reading of the timed tests.
#include "platform/arith/single.h"

namespace tarvenox {

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

using ClockSource = TimeOfDay (*)();

// Local time of day from the system clock; the default source.
TimeOfDay systemTimeOfDay();

// Reads the time zone now, once, so that the first reading of a timed span
// does not pay for loading it. Never fails (no zone: UTC).
void loadTimeZone();

// Tests set any time of day through this; nullptr restores the system clock.
void setClockSource(ClockSource source);

// Seconds since midnight, formed on the arithmetic unit.
Single timerSeconds();

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
// One clock reading a pass, and a sleep only where the pass is ahead of its
// share: a late wake-up is made up by the passes after it, so the loop ends
// at the pace however the sleeps fall.
#include "measurement/paced_loops.h"

#include <cstdint>

#include "measurement/measurement_variables.h"
#include "measurement/pace.h"
#include "measurement/timed_loops.h"
#include "platform/arith/arithmetic.h"
#include "platform/machine/stop.h"
#include "platform/machine/wake.h"
#include "platform/report/result_report.h"

namespace tarvenox {
namespace {

// 0, 2, ... 30000.
constexpr std::int64_t passesPerLoop = 15001;
static_assert(longestPaceNanoseconds <= INT64_MAX / passesPerLoop, "a pass's share cannot overflow");

std::int64_t workNanoseconds = 0;

// Sleeps until deadline; the time slept is added to slept. Wakes for every
// frame due (served by checkStop) and STOP (which breaks there).
void sleepUntil(std::int64_t deadline, std::int64_t now, std::int64_t& slept) {
    const std::int64_t from = now;
    while (now < deadline) {
        // Rounded up: a wake-up before the deadline only sleeps again.
        const std::int64_t milliseconds = (deadline - now + 999'999) / 1'000'000;
        sleepForWake(static_cast<int>(milliseconds));
        checkStop();
        now = monotonicNanoseconds();
    }
    slept += now - from;
}

void pacedLoop(bool (*pass)()) {
    const std::int64_t pace = paceNanoseconds();
    std::int64_t slept = 0;
    testCounter = store(load(zeroValue));
    const std::int64_t start = monotonicNanoseconds();
    bool more = true;
    for (std::int64_t passes = 1; more; ++passes) {
        more = pass();
        const std::int64_t now = monotonicNanoseconds();
        const std::int64_t deadline = start + pace * passes / passesPerLoop;
        if (now < deadline) sleepUntil(deadline, now, slept);
    }
    workNanoseconds = monotonicNanoseconds() - start - slept;
}

}  // namespace

void pacedTrigonometricLoop() { pacedLoop(&trigonometricPass); }
void pacedSquareRootLoop() { pacedLoop(&squareRootPass); }

std::int64_t pacedWorkNanoseconds() { return workNanoseconds; }

}  // namespace tarvenox

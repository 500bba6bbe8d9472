// SPDX-License-Identifier: MIT
#pragma once
// The evaluation of one timed test (its table row and bar) and the close of
// the run.
#include <cstdint>

#include "platform/arith/single.h"
#include "platform/report/result_report.h"

namespace tarvenox {

// Compares referenceSeconds with elapsedSeconds, fills the test's row with
// the percentage, the elapsed time and the margin, and draws the bar in the
// band from bandTop to bandBottom. Returns which case it was. Tests STOP
// between its steps (a break, exit 0); an arithmetic or screen service's
// failure ends the program with a failure report (exit 255).
ResultCase evaluateTest(std::int16_t row, std::int16_t bandTop, const Single& bandBottom, const Single& referenceSeconds);

// Hides the measuring label, restores the test-2 name, shows the closing
// legend and waits for a key: returns on Return, ends the program on Escape,
// a STOP or the end of a redirected input.
void closeRun();

}  // namespace tarvenox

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
// band from bandTop to bandBottom. Returns which case it was.
ResultCase evaluateTest(std::int16_t row, std::int16_t bandTop, const Single& bandBottom, const Single& referenceSeconds);

// Hides the measuring label, restores the test-2 name, shows the closing
// legend and waits: returns on Return, ends the program on Escape.
void closeRun();

}  // namespace tarvenox

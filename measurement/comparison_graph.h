// SPDX-License-Identifier: MIT
#pragma once
// The comparison graph under the table: 0 to 100 seconds at 5 pixels a
// second from x = 100, the reference machine's bar, the scale, frame, ticks
// and grid. The test bars are drawn by the evaluation.
namespace tarvenox {

// Reads trigonometricReferenceSeconds for the reference bar. Tests STOP
// between its steps, so it can end the program (a break, exit 0); a
// drawing service's failure ends it with a failure report (exit 255).
void drawComparisonGraph();

}  // namespace tarvenox

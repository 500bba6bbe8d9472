// SPDX-License-Identifier: MIT
#pragma once
// The comparison graph under the table: 0 to 100 seconds at 5 pixels a
// second from x = 100, the reference machine's bar, the scale, frame, ticks
// and grid. The test bars are drawn by the evaluation.
namespace tarvenox {

// Reads trigonometricReferenceSeconds for the reference bar.
void drawComparisonGraph();

}  // namespace tarvenox

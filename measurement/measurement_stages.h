// SPDX-License-Identifier: MIT
#pragma once
// The measurement run in the stages measurementRun takes them, around its
// two timed loops: a benchmark or a test that times or checks one loop
// starts it from the program's own state with these, never from a copy.
// None of them waits; each tests STOP where the run does, so each can end
// the program (a break, exit 0), and a service's failure ends it with a
// failure report (exit 255).
namespace tarvenox {

// The measuring label (the run's first step).
void beginMeasurement();

// The clock started, the counter at 0, the sine factor and the reference
// seconds set, the headings and the graph drawn: the state the sine loop
// starts from.
void setUpTrigonometricTest();
// The clock stopped, the sine test's row and bar evaluated and reported.
void endTrigonometricTest();

// The same for the square-root test (headings, no graph).
void setUpSquareRootTest();
void endSquareRootTest();

}  // namespace tarvenox

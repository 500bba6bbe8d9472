// SPDX-License-Identifier: MIT
#pragma once
// The two timed loops. Each loop is its passes and nothing else, inlined; a
// pass is also a function of its own, for the tests and for stepping through
// one pass. The benchmark times the loops whole.
namespace tarvenox {

// One pass, from its STOP test to the loop's own step and comparison; true
// while the loop goes on (testCounter <= 30000). A pass, and so a loop, can
// end the program: a STOP breaks (exit 0), and an arithmetic or screen
// service's failure is a failure report (exit 255).
bool trigonometricPass();
bool squareRootPass();

// testCounter <- 0, then passes until the counter passes 30000: 15,001
// passes showing 0, 2, ... 30000.
void trigonometricLoop();
void squareRootLoop();

// The same passes and loops compiled for one unit each, with no mode test
// inside; the ones above choose between them by the arithmetic mode, the
// loops once per loop.
namespace nativeLoops {
bool trigonometricPass();
bool squareRootPass();
void trigonometricLoop();
void squareRootLoop();
}  // namespace nativeLoops

namespace softwareLoops {
bool trigonometricPass();
bool squareRootPass();
void trigonometricLoop();
void squareRootLoop();
}  // namespace softwareLoops

}  // namespace tarvenox

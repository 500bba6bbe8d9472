// SPDX-License-Identifier: MIT
#pragma once
// The key loops of the main screen and the result screen, and Quit.
namespace tarvenox {

enum class KeyChoice { returnKey, escapeKey };

// Captures the screen if it changed, then polls until Return or Escape,
// waiting for input between empty polls; every other key is ignored without
// a sign. A STOP or the end of a redirected input ends the program.
KeyChoice waitForReturnOrEscape();

// A STOP test (a break instead), clearScreen, then the end-of-program steps
// with exit code 0.
[[noreturn]] void quitProgram();

}  // namespace tarvenox

#pragma once
// The key loops of the main screen and the result screen, and Quit.
namespace tarvenox {

enum class KeyChoice { returnKey, escapeKey };

// Captures the screen if it changed, then polls until Return or Escape;
// every other key is ignored without a sign.
KeyChoice waitForReturnOrEscape();

// clearScreen, then the end-of-program steps with exit code 0.
[[noreturn]] void quitProgram();

}  // namespace tarvenox

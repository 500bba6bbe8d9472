// SPDX-License-Identifier: MIT
#pragma once
// The main screen: the framed table, title, headings, test names and key
// legend, then its key loop. Entered at start-up and after each run.
namespace tarvenox {

// Both planes cleared and everything drawn from scratch. Tests STOP between
// its steps, so it can end the program (a break, exit 0); a screen
// service's failure ends it with a failure report (exit 255).
void drawMainScreen();

// Draws, waits for Return (a measurement run, then the main screen again)
// or Escape (Quit). Never returns: Escape, a STOP, the end of a redirected
// input or a failure ends the program.
[[noreturn]] void mainScreen();

}  // namespace tarvenox

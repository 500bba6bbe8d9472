// SPDX-License-Identifier: MIT
#pragma once
// The main screen: the framed table, title, headings, test names and key
// legend, then its key loop. Entered at start-up and after each run.
namespace tarvenox {

// Both planes cleared and everything drawn from scratch.
void drawMainScreen();

// Draws, waits for Return (a measurement run, then the main screen again)
// or Escape (Quit). Never returns.
[[noreturn]] void mainScreen();

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// A text terminal in raw mode, and back as it was.
namespace tarvenox {

// Raw mode: no echo, no line buffering, no CR/LF translation on input, no
// flow control, Ctrl+C, Ctrl+Z and Ctrl+\ plain bytes, and reads that never
// wait (VMIN 0, VTIME 0), so a read after poll cannot block even if the byte
// was taken meanwhile. Output processing stays on (LF still starts a line).
// With keepQuitSignal, Ctrl+\ keeps raising SIGQUIT (so a break works while
// nobody reads the terminal); Ctrl+C and Ctrl+Z stay plain bytes.
// The attributes before the first call are saved; false when fd is not a
// terminal. Calling it again while raw does nothing.
bool enterTerminalRawMode(int fd, bool keepQuitSignal = false);
// Saved attributes back. Async-signal-safe, and does nothing when raw mode is
// not on, so every way out may call it; nor while suspended or in the
// background (the modes are the shell's then).
void leaveTerminalRawMode();
bool terminalRawModeActive();

// Job control. Suspend: the saved attributes back while the process is
// stopped, raw mode still counted as on. Resume: raw mode again, but only
// in the terminal's foreground (a job continued in the background must not
// touch the terminal); until then the terminal is not read. Both
// async-signal-safe and without effect when raw mode is off.
void suspendTerminalRawMode();
void resumeTerminalRawMode();
bool terminalRawModeSuspended();

}  // namespace tarvenox

#pragma once
// Keys from a terminal on standard input when no presenter passes keys on.
// Raw mode goes on at the first read and stays until the way out. The quit
// key (Ctrl and backslash) keeps its signal, whose handler requests STOP, so
// a break works even while nobody reads the terminal. Ctrl+C and Ctrl+Z are
// plain keys.
namespace tarvenox {

// Decodes whatever the terminal has into the key buffer. A terminal that has
// gone away counts as a hang-up.
void pumpTerminalInput(int fd);
void discardTerminalInput(int fd);
// Async-signal-safe.
void restoreTerminalInput();

}  // namespace tarvenox

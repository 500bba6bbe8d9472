// SPDX-License-Identifier: MIT
#pragma once
// The program's ways out, in one room: the break path ("*Break*" and the
// closing prompt), the failure report, the end-of-program steps and the crash
// clean-up. Start-up registers them into the machine's hooks; the services
// beneath only raise flags and call the hooks.
#include <cstdint>

namespace tarvenox {

// Registers the break path, the end steps, the failure report as the failure
// hook, the crash clean-up and the keyboard's part of job control (raw mode
// off while stopped, on again after). Call once at start-up (tests: in SetUp).
void installWaysOut();

// The end-of-program steps, each run once even when one of them fails and
// the way out starts again: the report's kept lines written, the screen
// shown (the capture), presenter shut down, keyboard given back, console
// output repeated on standard output, arithmetic unit reset, and last one
// line on standard error if standard output could not be written. Waits
// for no key and returns: endProgram ends the process after it.
void runEndSteps();

// The way out of start-up, before the program's first screen (--help and
// --version, a presenter or wake-up pipe that cannot be had): the end steps
// but the capture (no screen was shown), then the exit code. Ends the
// program.
[[noreturn]] void endAtStartUp(int exitCode);

// The break path after the request is taken: type-ahead discarded,
// "*Break*", closing prompt (a wait for a key, where one can answer). Returns
// to the STOP test, which ends the program (exit 0; 1 when the display was
// lost). A STOP tested on the way out only ends.
void breakPath();

// The crash clean-up, inside the signal handler (async-signal-safe calls
// only): raw mode off, the report's lines of the tests that ended written,
// a capture's temporary files removed.
void crashCleanup();

// The failure hook: report at the text cursor, closing prompt (a wait for a
// key, where one can answer), end steps, exit code 255. A failure while
// reporting only ends. Ends the program.
[[noreturn]] void reportFailure(int errorNumber, std::uint32_t place);

}  // namespace tarvenox

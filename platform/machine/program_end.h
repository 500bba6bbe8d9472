// SPDX-License-Identifier: MIT
#pragma once
// The end of the program, the same on every way out (Escape, break, end of
// the key input, failure): the end-of-program steps installed at start-up,
// then the exit code.
namespace tarvenox {

// Runs the end steps, then the exit function. Ends the program.
[[noreturn]] void endProgram(int exitCode);

// The end-of-program steps (capture, presenter, keyboard, console output,
// arithmetic unit); installed by the program's ways out. nullptr: none.
// Returns the previous steps.
using EndSteps = void (*)();
EndSteps setEndSteps(EndSteps steps);

// What finally ends the process (default: flush stdio and _exit). In-process
// tests install one that throws, so a way out can be watched without the
// test process ending. The function must not return.
using ExitFunction = void (*)(int exitCode);
ExitFunction setExitFunction(ExitFunction function);

}  // namespace tarvenox

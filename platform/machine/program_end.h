#pragma once
// The end-of-program steps, the same on every way out (Escape, break, end of
// the key input, failure): capture if due, presenter shut down, keyboard
// given back, console output repeated on standard output, arithmetic unit
// reset, exit code.
namespace tarvenox {

[[noreturn]] void endProgram(int exitCode);

// What finally ends the process (default: flush stdio and _exit). In-process
// tests install one that throws, so a way out can be watched without the
// test process ending. The function must not return.
using ExitFunction = void (*)(int exitCode);
ExitFunction setExitFunction(ExitFunction function);

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// The tests' ways out of a failing operation or of the program: hooks that
// throw, so a test sees the error or the exit code without its process
// ending.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tarvenox::testing {

// An error a service raised, with its failing place.
struct RaisedError : std::runtime_error {
    RaisedError(int errorNumber, std::uint32_t failingPlace)
        : std::runtime_error("error " + std::to_string(errorNumber)), number(errorNumber), place(failingPlace) {}
    int number;
    std::uint32_t place;
};

// A failure hook: throws RaisedError.
[[noreturn]] inline void throwingHook(int errorNumber, std::uint32_t place) { throw RaisedError(errorNumber, place); }

// The error number an operation raises through throwingHook; 0 when it returns.
template <typename Operation>
int errorOf(Operation operation) {
    try {
        operation();
    } catch (const RaisedError& error) {
        return error.number;
    }
    return 0;
}

// The end of the program, with its exit code.
struct ProgramEnded {
    int exitCode;
};

// An exit function: throws ProgramEnded.
[[noreturn]] inline void throwingExit(int exitCode) { throw ProgramEnded{exitCode}; }

// The exit code an operation ends the program with through throwingExit; -1
// when it returns.
template <typename Operation>
int exitCodeOf(Operation operation) {
    try {
        operation();
    } catch (const ProgramEnded& ended) {
        return ended.exitCode;
    }
    return -1;
}

}  // namespace tarvenox::testing

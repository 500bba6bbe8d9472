// SPDX-License-Identifier: MIT
#pragma once
// The one failure path. A service that meets an error calls raiseError with
// its number and the return address of the call made by the program's own
// code; the hook then reports it and ends the program (exit 255). Tests
// install a hook that throws, so they see the error without the process
// ending.
#include <cstdint>
#include <string>

namespace tarvenox {

enum ErrorNumber : int {
    argumentOutOfRange = 5,  // "引数が有効範囲にありません"
    overflowError = 6,       // "オーバーフローしました"
    divisionByZero = 11,     // "0 で除算しました"
};

// The message of an error number in Shift-JIS, as the failure report
// writes it; "error N" for a number the services never raise.
std::string failureMessage(int errorNumber);

// place: the failing address minus the executable's load address.
using FailureHook = void (*)(int errorNumber, std::uint32_t place);

// Installs a hook; nullptr restores the default. Returns the previous one.
FailureHook setFailureHook(FailureHook hook);

// The failing place of a return address, relative to the load address.
std::uint32_t failingPlace(const void* returnAddress);

// "SSSS:OOOO": bits 31-16 and 15-0 in upper-case hexadecimal.
void formatFailingPlace(std::uint32_t place, char out[10]);

// Never returns: the hook must end the program or throw.
[[noreturn]] void raiseError(int errorNumber, const void* returnAddress);

}  // namespace tarvenox

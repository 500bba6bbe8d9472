#pragma once
// Stand-ins until the failure path lands in the library; weak, so
// the library's own definitions win as soon as they exist.
#include <cstdlib>
#include <cstring>

#include "platform/machine/failure.h"

namespace tarvenox {
namespace {
FailureHook fakeHook = nullptr;
}
__attribute__((weak)) FailureHook setFailureHook(FailureHook hook) {
    FailureHook previous = fakeHook;
    fakeHook = hook;
    return previous;
}
__attribute__((weak)) void raiseError(int errorNumber, const void*) {
    if (fakeHook) fakeHook(errorNumber, 0);
    std::abort();
}
}  // namespace tarvenox

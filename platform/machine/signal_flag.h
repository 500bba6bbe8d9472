// SPDX-License-Identifier: MIT
#pragma once
// A flag or descriptor shared between signal handlers, threads and the
// program's steps.
#include <atomic>

namespace tarvenox {

// An int, not a bool: std::atomic<int> is lock-free on every processor the
// program is built for (x86-64, arm64, WebAssembly), while the standard
// leaves atomic<bool> to each platform. A lock inside a handler could wait
// for the very step the signal interrupted.
using SignalFlag = std::atomic<int>;
static_assert(SignalFlag::is_always_lock_free, "signal handlers read and write it");

// The flag as the program's steps and the timed loops test it, a relaxed
// load. On x86-64 it is one aligned 4-byte load (atomic there) in an asm of
// its own, read on every test and scheduled among the loop's other loads:
// GCC keeps the loop's memory accesses on their side of a load(), which
// costs the timed loops several per cent. The sanitizers see the load().
[[gnu::always_inline]] inline int peekFlag(const SignalFlag& flag) {
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
    int value;
    asm volatile("movl %1, %0" : "=r"(value) : "m"(flag));
    return value;
#else
    return flag.load(std::memory_order_relaxed);
#endif
}

}  // namespace tarvenox

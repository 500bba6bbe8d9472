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

}  // namespace tarvenox

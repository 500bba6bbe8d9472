// SPDX-License-Identifier: MIT
#pragma once
// The software unit's sticky status bits, in the x87 status word's layout:
// invalid 0x01, denormal 0x02, zero-divide 0x04, overflow 0x08,
// underflow 0x10, precision 0x20.
#include <cstdint>

namespace tarvenox::software {

// One set per thread, as each thread would have its own unit. Defined here
// with its constant start value, so every access is a plain TLS load rather
// than a call through an initialisation wrapper.
inline thread_local std::uint16_t statusFlags = 0;

// Sets flags. A bit that is already set costs a load and no store: the
// precision bit stays set through a run, and a store on every operation
// would chain independent operations through memory.
[[gnu::always_inline]] inline void raiseFlags(std::uint16_t flags) {
    if ((statusFlags & flags) != flags) [[unlikely]]
        statusFlags |= flags;
}

}  // namespace tarvenox::software

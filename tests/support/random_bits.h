// SPDX-License-Identifier: MIT
#pragma once
// The tests' and tools' one random source: SplitMix64, so a seed gives the
// same cases on every machine and every run.
#include <cstdint>

namespace tarvenox::testing {

// SplitMix64's finaliser: a well-mixed word from any word.
inline std::uint64_t mixBits(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct Random {
    std::uint64_t state;
    std::uint64_t next() { return mixBits(state += 0x9E3779B97F4A7C15ull); }
    // 0 .. n-1.
    unsigned below(unsigned n) { return unsigned((next() >> 32) * n >> 32); }
};

}  // namespace tarvenox::testing

// SPDX-License-Identifier: MIT
#pragma once
// The paced run (TARVENOX_PACE): each timed test made to last a set time, as
// it did on the reference machine, by sleeping between the passes. Off unless
// set; the unpaced loops never look at it (the run chooses once per loop).
#include <cstdint>
#include <string>

namespace tarvenox {

// The reference machine's time for either test, the pace "reference" gives.
inline constexpr std::int64_t referencePaceNanoseconds = 22'000'000'000;
// The longest pace a setting may ask for: an hour a test.
inline constexpr std::int64_t longestPaceNanoseconds = 3'600'000'000'000;

// What TARVENOX_PACE asks for, in nanoseconds; 0 (no pace) when setting is
// null or empty. "reference" is the reference machine's 22 s; otherwise
// seconds written as digits with at most one decimal point, above 0 and at
// most 3600 (digits past the ninth decimal are dropped). Anything else: 0,
// and warning holds one line for standard error. Never fails.
std::int64_t paceFromSetting(const char* setting, std::string& warning);

// 0: no pace. Kept for the whole program (reset by resetServices).
void setPace(std::int64_t nanoseconds);
std::int64_t paceNanoseconds();
inline bool paced() { return paceNanoseconds() > 0; }

}  // namespace tarvenox

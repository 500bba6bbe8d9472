// SPDX-License-Identifier: MIT
#pragma once
// How often the window's thread presents: at most about 60 frames a second,
// fewer where a frame is dear, and the blinking dots' phase.
#include <cstdint>

namespace tarvenox {

constexpr int windowFramesPerSecond = 60;
// No frame sooner than this after the last one.
constexpr double minimumFrameGapMs = 1000.0 / windowFramesPerSecond - 4;
// Where a frame is dear (a renderer without a graphics card), frames come
// less often, so that presenting takes at most this share of the time: the
// window's thread and the display server then leave the processors to the
// timed loops.
constexpr double mostPresentingShare = 0.1;
// For this long after a snapshot came, the window's thread looks for the next
// one each frame by itself, so that the program's thread hands snapshots over
// without a call into SDL; after that it sleeps until it is woken.
constexpr std::uint64_t lingerMs = 100;
constexpr unsigned frameCheckMs = 1000 / windowFramesPerSecond;

// Blinking dots are lit for this long, then dark for as long.
constexpr std::uint64_t blinkHalfPeriodMs = 250;
constexpr bool blinkLitAt(std::uint64_t ms) { return (ms / blinkHalfPeriodMs) % 2 == 0; }

}  // namespace tarvenox

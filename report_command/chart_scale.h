// SPDX-License-Identifier: MIT
#pragma once
// The chart's logarithmic axis of speed-up: 1x at the frame's left edge
// (x = 100), one decade every 500 / decades pixels up to x = 600.
namespace tarvenox::reportCommand {

constexpr int axisLeft = 100;
constexpr int axisRight = 600;
// A bar is at least 5 pixels long, as the result screen's shortest bar.
constexpr int shortestBarEnd = 105;

// Decades on the axis: enough for the largest speed-up, at least one.
int chartDecades(double largestSpeedUp);
// x of 10^decade on an axis of that many decades.
int decadeX(int decade, int decades);
// x of a speed-up above 1x on the axis, not cut at its ends.
int speedUpX(double speedUp, int decades);
// The right end of a bar drawn from x = 101; speed-ups of 1x or less get the
// shortest bar.
int speedUpBarEnd(double speedUp, int decades);

}  // namespace tarvenox::reportCommand

// SPDX-License-Identifier: MIT
#pragma once
// The whole-number factor the 640 x 400 frame is enlarged by in the window.
#include <string>

namespace tarvenox {

constexpr int largestScale = 32;

// The largest factor at which the frame fits into the given area, at least 1.
int fittingScale(int usableWidth, int usableHeight);

// TARVENOX_SCALE's value (nullptr or empty: not set), or 0 when the window
// takes its default (the largest that fits, the desktop's frame counted) as
// if it were not set. A value that is not a whole number from 1 to
// largestScale, or one larger than fitting (the largest whole factor that
// fits the desktop; 0 when that is not known), gives 0 and a warning for
// standard error, to which the caller adds "; using" and the scale it takes.
int chooseScale(const char* setting, int fitting, std::string& warning);

}  // namespace tarvenox

#pragma once
// The whole-number factor the 640 x 400 frame is enlarged by in the window.
#include <string>

namespace tarvenox {

constexpr int largestScale = 32;

// The largest factor at which the frame fits into the given area, at least 1.
int fittingScale(int usableWidth, int usableHeight);

// TARVENOX_SCALE's value (nullptr or empty: not set) or else the fitting factor. A
// value that is not a whole number from 1 to largestScale gives the default
// and a one-line warning for standard error.
int chooseScale(const char* setting, int fitting, std::string& warning);

}  // namespace tarvenox

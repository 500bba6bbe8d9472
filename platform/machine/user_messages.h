// SPDX-License-Identifier: MIT
#pragma once
// Lines for the user on standard error: a setting that cannot be met, a
// capture or a report that cannot be written. While a presenter covers the
// terminal those lines go to (the terminal presenter's alternate screen),
// they would be painted over unseen: they are kept and written again once
// the terminal is given back.
#include <string>

namespace tarvenox {

// Writes line (without its line end) to standard error; kept for
// repeatCoveredLines while the terminal is covered.
void tellUser(const std::string& line);

// The presenter that covers the terminal says so while it does (a standard
// error that is not a terminal is never covered).
void setTerminalCovered(bool covered);

// The kept lines again, once; for the end steps, after the presenter has gone.
void repeatCoveredLines();

}  // namespace tarvenox

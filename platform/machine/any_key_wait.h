// SPDX-License-Identifier: MIT
#pragma once
// The closing prompt's wait for any key, made known to the presenters: one
// that cannot show the screen (a terminal too small for it) says instead
// that the program waits.
namespace tarvenox {

// Set by the closing prompt for the length of its wait; never waits.
void setAnyKeyWait(bool waiting);
bool anyKeyWait();

}  // namespace tarvenox

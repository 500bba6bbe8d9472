// SPDX-License-Identifier: MIT
#pragma once
// The measurement run that Return starts on the main screen: both timed
// tests, their evaluation, the graph, and the result screen's key loop.
namespace tarvenox {

// Returns when the user asks for the main screen again (Return); waits for
// that key at the result screen. Escape leaves through quitProgram; a STOP,
// the end of a redirected input or a failure ends the program there too.
void measurementRun();

}  // namespace tarvenox

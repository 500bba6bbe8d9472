// SPDX-License-Identifier: MIT
#pragma once
// The measurement run that Return starts on the main screen: both timed
// tests, their evaluation, the graph, and the result screen's key loop.
namespace tarvenox {

// Returns when the user asks for the main screen again (Return); Escape
// leaves through quitProgram.
void measurementRun();

}  // namespace tarvenox

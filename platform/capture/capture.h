// SPDX-License-Identifier: MIT
#pragma once
// Captures of the screen: NNNN.png (the composed frame, blinking text lit)
// and NNNN.json (mode, cursor, text, colours, flags), numbered from 0001.
// Nothing here waits or ends the program: what cannot be written is said on
// standard error and the run goes on.
#include <string>

#include "platform/screen/screen_model.h"

namespace tarvenox {

// Checks (and creates the last level of) the folder; on a path that cannot
// be used, one line on standard error and capturing stays off. Once it can
// be used, every screenShown() writes a capture if the screen changed.
void initCapture(const char* folder);
bool captureEnabled();
// Capturing off, the folder let go (tests; a later initCapture starts anew).
void stopCapture();

// Writes a capture when the screen changed since the last one, both files
// or neither (each under a hidden temporary name until both are whole); a
// capture that cannot be written gives one line on standard error and
// capturing stops. Observes screenShown().
void captureIfChanged();

// Removes the temporary files of a capture being written, for a way out
// that cannot let it finish (a crash signal). Async-signal-safe.
void removeCaptureTemporaries();

// One PNG of the composed frame at a path of the caller's (COPY key); false,
// with no file left at the path, when it cannot be written. Says nothing.
bool writeFramePng(const ScreenModel& model, const std::string& path);

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// Standard error held shut while libraries that write their own lines there
// (SDL, and Xlib, libwayland or a GL driver beneath it) are at work: the
// program's messages are its own.

namespace tarvenox {

// While one lives, whatever is written to standard error is thrown away;
// the old standard error comes back when it goes, or at endNow. Where the
// descriptors cannot be had it changes nothing. Never fails. One at a time.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

    // The old standard error back at once, for a line of the program's own
    // from the thread that holds the quiet (which may never end it itself).
    // Nothing when none is held. Async-signal-safe.
    static void endNow();
};

}  // namespace tarvenox

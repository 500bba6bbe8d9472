#pragma once
// Standard error held shut while libraries that write their own lines there
// (SDL, and Xlib, libwayland or a GL driver beneath it) are at work: the
// program's messages are its own.

namespace tarvenox {

// While one lives, whatever is written to standard error is thrown away;
// the old standard error comes back when it goes. Where the descriptors
// cannot be had it changes nothing. Never fails.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved = -1;
};

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// A report line made on the crash path: into a plain buffer, without the
// heap, a lock or the arithmetic unit, the same bytes as reportLine makes.
#include <cstddef>
#include <ctime>

#include "platform/report/result_report.h"

namespace tarvenox {

// What the report keeps of a test until its line is made: the figures, the
// moment, and the texts the screen shows (made when the test ended: the
// crash path cannot make them).
struct HeldReport {
    TestReport report;
    timespec when{};
    char shown[3][24] = {};  // elapsed seconds, percentage, margin
};

// What the line says of the whole run, known when the report is opened.
struct LineContext {
    const char* mode = "x87";  // "x87" or "software"
    int unitClass = 0;
    long utcOffsetSeconds = 0;  // local time: the offset when the report was opened
    const char* closingTexts[3] = {"", "", ""};  // UTF-8, by ResultCase: faster, slower, equal
};

// The line with its line end into out; its length, or 0 when it does not
// fit (or this library has no floating-point to_chars, the page's).
// Async-signal-safe.
std::size_t makeLineAfterCrash(const HeldReport& held, const LineContext& context, char* out, std::size_t size);

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// The machine-readable result report (TARVENOX_REPORT): one line of JSON
// appended per evaluated test, with the figures the screen shows and a
// monotonic-clock measurement of the same timed span and of the timed loop
// alone. The monotonic clock is read beside timerSeconds and just around the
// loop, never inside it.
#include <cstdint>
#include <string>

#include "platform/arith/single.h"

namespace tarvenox {

enum class TestKind { sine, squareRoot };
enum class ResultCase { faster, slower, equal };

struct TestReport {
    TestKind test = TestKind::sine;
    Single elapsedSeconds;
    Single shownPercent;
    Single marginSeconds;
    ResultCase resultCase = ResultCase::equal;
    int passes = 0;
    std::int64_t spanNanoseconds = 0;
    std::int64_t loopNanoseconds = 0;  // the loop alone, a part of the span
    // A paced run (TARVENOX_PACE): the pace, and the loop's real work without
    // its sleeps. 0: not paced, and the line carries neither.
    std::int64_t paceNanoseconds = 0;
    std::int64_t workNanoseconds = 0;
};

// Off when path is null or empty. Opens (creates) the file for appending and
// keeps it open; one that cannot be opened gives one line on standard error
// and the report stays off. Lines still held from an earlier file go to it
// first.
void initReport(const char* path);
bool reportEnabled();

// Monotonic nanoseconds, for the start and end of a timed span.
std::int64_t monotonicNanoseconds();

// Keeps the test's figures, the moment and the texts the screen shows: its
// line is made and written by the next flushReport, which runs once the
// screen is shown (registered by initReport) and on every way out (the end
// steps), so nothing of it falls between the timed tests. A crash makes and
// writes the lines kept (writeReportAfterCrash); only SIGKILL loses them.
void appendReport(const TestReport& report);

// Makes the lines kept and writes them in one write; a file that cannot be
// written gives one line on standard error (once) and the run goes on.
// Nothing kept, or the report off: does nothing.
void flushReport();

// The lines kept and not yet written, made without the heap and written
// with write(2); for the crash clean-up. Async-signal-safe.
void writeReportAfterCrash();

// The line appendReport writes (without the newline), for tests.
std::string reportLine(const TestReport& report, const std::string& localTime);

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/report/result_report.h"

#include <algorithm>
#include "platform/report/crash_line.h"
#include "platform/report/shortest_single.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

#include "platform/arith/unit_choice.h"
#include "platform/machine/screen_shown.h"
#include "platform/machine/services.h"
#include "platform/machine/streams.h"
#include "platform/machine/user_messages.h"
#include "platform/number/number_output.h"
#include "platform/text/printable_setting.h"
#include "platform/text/program_texts.h"
#include "platform/text/shift_jis.h"
#include "platform/machine/signal_flag.h"

namespace tarvenox {
namespace {

std::string reportPath;
// Opened once for the whole run, so that a line costs one write.
int reportFile = -1;
bool complained = false;

// The tests evaluated and not yet written, with the moment of each: between
// the timed tests only the figures are kept (and the texts the screen
// shows); the lines are made and written once the screen is shown. Plain
// data, so that the crash clean-up can make and write the lines from a
// signal handler.
HeldReport heldReports[4];
SignalFlag heldCount = 0;
SignalFlag heldWriting = 0;  // the normal write is under way
SignalFlag heldFile = -1;
LineContext lineContext;

void appendNumber(std::string& out, Single value) {
#if defined(__cpp_lib_to_chars)
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, floatOf(value));
    out.append(buffer, result.ptr);
#else
    // A library without the floating-point to_chars (the page's): the same
    // text by other means.
    appendShortestSingle(out, floatOf(value));
#endif
}

// The number as the screen shows it, without the sign column's blank.
void appendShown(std::string& out, Single value) {
    std::string_view text = formatNumber(value);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    out.push_back('"');
    out.append(text);
    out.push_back('"');
}

// The closing texts the screen shows, in UTF-8. Converted once when the
// report is opened: the first conversion loads the converter, which is not
// for the moments between the timed spans.
struct ClosingTexts {
    std::string faster, slower, equal;
};
ClosingTexts closingTexts;

void convertClosingTexts() {
    if (!closingTexts.equal.empty()) return;
    closingTexts = {shiftJisToUtf8(fasterClosingText), shiftJisToUtf8(slowerClosingText),
                    shiftJisToUtf8(equalClosingText)};
}

const std::string& closingText(ResultCase resultCase) {
    convertClosingTexts();
    switch (resultCase) {
        case ResultCase::faster: return closingTexts.faster;
        case ResultCase::slower: return closingTexts.slower;
        case ResultCase::equal: break;
    }
    return closingTexts.equal;
}

const char* caseName(ResultCase resultCase) {
    switch (resultCase) {
        case ResultCase::faster: return "faster";
        case ResultCase::slower: return "slower";
        case ResultCase::equal: break;
    }
    return "equal";
}

std::string localTimeText(const timespec& when) {
    tm local{};
    localtime_r(&when.tv_sec, &local);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  when.tv_nsec / 10000000L);
    return buffer;
}

void complain(const char* what) {
    if (complained) return;
    complained = true;
    tellUser("tarvenox: cannot write the report file " + printableSetting(reportPath) + ": " + what);
}

}  // namespace

void flushReport() {
    if (reportFile < 0 || heldCount == 0) return;
    std::string lines;
    for (int i = 0; i < heldCount; ++i)
        lines += reportLine(heldReports[i].report, localTimeText(heldReports[i].when)) + "\n";
    heldWriting = 1;
    // One write of whole lines: an appending file takes them in one piece.
    const bool written = writeAll(reportFile, lines.data(), lines.size());
    const int error = errno;
    heldCount = 0;
    heldWriting = 0;
    if (!written) complain(std::strerror(error));
}

void writeReportAfterCrash() {
    // A normal write under way has the lines; a second one could only cut them.
    const int fd = heldFile;
    if (fd < 0 || heldWriting) return;
    char lines[4096];
    std::size_t length = 0;
    for (int i = 0; i < heldCount; ++i)
        length += makeLineAfterCrash(heldReports[i], lineContext, lines + length, sizeof lines - length);
    heldCount = 0;
    if (length > 0) writeAll(fd, lines, length);
}

void initReport(const char* path) {
    flushReport();
    heldFile = -1;
    if (reportFile >= 0) close(reportFile);
    reportFile = -1;
    reportPath = path ? path : "";
    complained = false;
    heldCount = 0;
    if (reportPath.empty()) return;
    convertClosingTexts();
    // What the crash path needs of the run, made now: it cannot.
    lineContext.mode = arithmeticMode() == ArithmeticMode::software ? "software" : "x87";
    lineContext.unitClass = coprocessorClass();
    lineContext.closingTexts[0] = closingTexts.faster.c_str();
    lineContext.closingTexts[1] = closingTexts.slower.c_str();
    lineContext.closingTexts[2] = closingTexts.equal.c_str();
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    lineContext.utcOffsetSeconds = local.tm_gmtoff;
    reportFile = open(reportPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (reportFile < 0) {
        complain(std::strerror(errno));
        return;
    }
    heldFile = reportFile;
    setWorkAfterShown(&flushReport);
    // Room for the run's lines reserved now (the size stays): the write
    // after the result screen then finds its blocks. Where it cannot, the
    // lines still go in.
    struct stat file {};
    if (fstat(reportFile, &file) == 0 && S_ISREG(file.st_mode))
        static_cast<void>(fallocate(reportFile, FALLOC_FL_KEEP_SIZE, file.st_size, 16384));
}

bool reportEnabled() { return reportFile >= 0; }

std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::string reportLine(const TestReport& report, const std::string& localTime) {
    const bool software = arithmeticMode() == ArithmeticMode::software;
    std::string line = "{\"time\":\"" + localTime + "\"";
    line += ",\"mode\":\"";
    line += software ? "software" : "x87";
    line += "\",\"unitClass\":" + std::to_string(coprocessorClass());
    line += ",\"test\":\"";
    line += report.test == TestKind::sine ? "sine" : "squareRoot";
    line += "\",\"elapsedSeconds\":";
    appendNumber(line, report.elapsedSeconds);
    line += ",\"shownPercent\":";
    appendNumber(line, report.shownPercent);
    line += ",\"marginSeconds\":";
    appendNumber(line, report.marginSeconds);
    line += ",\"shown\":{\"elapsedSeconds\":";
    appendShown(line, report.elapsedSeconds);
    line += ",\"shownPercent\":";
    appendShown(line, report.shownPercent);
    line += ",\"marginSeconds\":";
    appendShown(line, report.marginSeconds);
    line += "},\"result\":\"";
    line += caseName(report.resultCase);
    line += "\",\"closingText\":\"";
    line += closingText(report.resultCase);
    line += "\",\"passes\":" + std::to_string(report.passes);
    line += ",\"nanoseconds\":" + std::to_string(report.spanNanoseconds);
    char perPass[32];
    const double nsPerPass =
        report.passes > 0 ? static_cast<double>(report.spanNanoseconds) / report.passes : 0.0;
    std::snprintf(perPass, sizeof perPass, "%.3f", nsPerPass);
    line += ",\"nanosecondsPerPass\":";
    line += perPass;
    // New fields go last: readers of older lines find the earlier ones in place.
    line += ",\"loopNanoseconds\":" + std::to_string(report.loopNanoseconds);
    if (report.paceNanoseconds > 0) {
        // The screen's figures and the spans above include the sleeps; the
        // work is the loop without them.
        char pace[32];
        std::snprintf(pace, sizeof pace, "%.9g", static_cast<double>(report.paceNanoseconds) / 1e9);
        line += ",\"paced\":true,\"paceSeconds\":";
        line += pace;
        line += ",\"workNanoseconds\":" + std::to_string(report.workNanoseconds);
    }
    line += "}";
    return line;
}

void appendReport(const TestReport& report) {
    if (!reportEnabled()) return;
    if (heldCount == static_cast<int>(std::size(heldReports))) flushReport();
    HeldReport& held = heldReports[heldCount];
    held.report = report;
    clock_gettime(CLOCK_REALTIME, &held.when);
    const Single shown[3] = {report.elapsedSeconds, report.shownPercent, report.marginSeconds};
    for (int i = 0; i < 3; ++i) {
        std::string_view text = formatNumber(shown[i]);
        if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        const std::size_t length = std::min(text.size(), sizeof held.shown[i] - 1);
        std::memcpy(held.shown[i], text.data(), length);
        held.shown[i][length] = '\0';
    }
    heldCount = heldCount + 1;
}

namespace {

[[maybe_unused]] const bool registered = addServiceReset([] { initReport(nullptr); });
}  // namespace

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
// The report line the crash path makes (a plain buffer, no heap, no lock)
// is the line reportLine makes from the same figures, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/number/number_output.h"
#include "platform/report/crash_line.h"
#include "platform/report/result_report.h"
#include "platform/arith/unit_choice.h"
#include "platform/text/program_texts.h"
#include "platform/text/shift_jis.h"

namespace tarvenox {
namespace {

// The local time as the normal path writes it, from the C library.
std::string localTime(const timespec& when) {
    tm local{};
    localtime_r(&when.tv_sec, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%02ld", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, when.tv_nsec / 10000000L);
    return text;
}

HeldReport held(const TestReport& report, timespec when) {
    HeldReport made;
    made.report = report;
    made.when = when;
    const Single shown[3] = {report.elapsedSeconds, report.shownPercent, report.marginSeconds};
    for (int i = 0; i < 3; ++i) {
        std::string text(formatNumber(shown[i]));
        if (!text.empty() && text.front() == ' ') text.erase(0, 1);
        std::snprintf(made.shown[i], sizeof made.shown[i], "%s", text.c_str());
    }
    return made;
}

TEST(ReportCrashLine, TheSameBytesAsTheLineMadeLater) {
    const std::string faster = shiftJisToUtf8(fasterClosingText), slower = shiftJisToUtf8(slowerClosingText),
                      equal = shiftJisToUtf8(equalClosingText);
    TestReport sine;
    sine.elapsedSeconds = singleFromFloat(0.0078125f);
    sine.shownPercent = singleFromFloat(100.0f);
    sine.marginSeconds = singleFromFloat(21.992188f);
    sine.resultCase = ResultCase::faster;
    sine.passes = 15001;
    sine.spanNanoseconds = 1274321;
    sine.loopNanoseconds = 1257000;
    TestReport root = sine;
    root.test = TestKind::squareRoot;
    root.elapsedSeconds = singleFromFloat(0.0f);
    root.marginSeconds = singleFromFloat(22.0f);
    root.spanNanoseconds = 645123;
    TestReport slow = sine;
    slow.elapsedSeconds = singleFromFloat(30.5f);
    slow.shownPercent = singleFromFloat(-28.0f);
    slow.marginSeconds = singleFromFloat(-8.5f);
    slow.resultCase = ResultCase::slower;
    slow.spanNanoseconds = 30'500'000'007;
    TestReport same = sine;
    same.resultCase = ResultCase::equal;
    same.passes = 0;
    const TestReport reports[] = {sine, root, slow, same};
    const timespec moments[] = {{1798848000, 990000000},   // 2027-01-02, midnight UTC
                                {1835395199, 999999999},   // the last moment of 2028 UTC
                                {1835308800 - 86400, 5},   // 2028-02-29
                                {86399, 10000000}};
    for (const char* zone : {"UTC0", "JST-9", "EST5", "NPT-5:45"}) {
        setenv("TZ", zone, 1);
        tzset();
        for (ArithmeticMode mode : {ArithmeticMode::software, ArithmeticMode::coprocessor}) {
            selectArithmeticMode(mode);
            for (const timespec& when : moments) {
                tm local{};
                localtime_r(&when.tv_sec, &local);
                LineContext context;
                context.mode = arithmeticMode() == ArithmeticMode::software ? "software" : "x87";
                context.unitClass = coprocessorClass();
                context.utcOffsetSeconds = local.tm_gmtoff;
                context.closingTexts[0] = faster.c_str();
                context.closingTexts[1] = slower.c_str();
                context.closingTexts[2] = equal.c_str();
                for (const TestReport& report : reports) {
                    SCOPED_TRACE(std::string(zone) + " at " + std::to_string(when.tv_sec));
                    char line[1024];
                    const std::size_t length = makeLineAfterCrash(held(report, when), context, line, sizeof line);
                    EXPECT_EQ(std::string(line, length), reportLine(report, localTime(when)) + "\n");
                    EXPECT_EQ(makeLineAfterCrash(held(report, when), context, line, 100), 0u) << "does not fit";
                }
            }
        }
    }
    unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace tarvenox

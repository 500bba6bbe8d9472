// SPDX-License-Identifier: MIT
// The paced run (TARVENOX_PACE): the setting's forms, and a run at a short
// pace watched by a presenter at the frames the frame clock makes due while
// the loop sleeps: the counter climbs through the pace, the screen shows the
// paced time, the report keeps the work beside it, and STOP ends a sleep.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "measurement/measurement_run.h"
#include "measurement/measurement_variables.h"
#include "measurement/pace.h"
#include "platform/arith/unit_choice.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/type_ahead.h"
#include "platform/machine/frame_clock.h"
#include "platform/machine/presenter.h"
#include "platform/machine/stop.h"
#include "platform/report/result_report.h"
#include "support/child_process.h"
#include "support/measurement_run_fixture.h"

namespace tarvenox {
namespace {

using testing::rowText;
using testing::trimmed;

struct PaceCase {
    const char* setting;
    std::int64_t nanoseconds;
    bool warns;
};

TEST(PaceSetting, ReferenceOrSecondsElseOneLineAndNoPace) {
    const PaceCase cases[] = {
        {nullptr, 0, false},
        {"", 0, false},
        {"reference", 22'000'000'000, false},
        {"2", 2'000'000'000, false},
        {"11", 11'000'000'000, false},
        {"0.5", 500'000'000, false},
        {"1.", 1'000'000'000, false},
        {".25", 250'000'000, false},
        {"3600", 3'600'000'000'000, false},
        {"0.0000000019", 1, false},  // past the ninth decimal: dropped
        {"0", 0, true},
        {"0.0000000001", 0, true},
        {"3600.5", 0, true},
        {"99999999999999999999", 0, true},
        {"-2", 0, true},
        {" 2", 0, true},
        {"2s", 0, true},
        {"1e3", 0, true},
        {"1.5.2", 0, true},
        {".", 0, true},
        {"Reference", 0, true},
        {"2\n", 0, true},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(unset)");
        std::string warning;
        EXPECT_EQ(paceFromSetting(c.setting, warning), c.nanoseconds);
        EXPECT_EQ(!warning.empty(), c.warns) << warning;
        if (c.warns) {
            EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line";
            EXPECT_EQ(warning.rfind("tarvenox: TARVENOX_PACE=\"", 0), 0u) << warning;
        }
    }
}

constexpr std::int64_t shortPace = 2'000'000'000;

struct Watched {
    std::vector<int> trigonometric, squareRoot;
    int stopAtOrAbove = -1;  // a count on row 6 from which the watcher presses STOP
    int stoppedAt = -1;
} watched;

void look(int row, std::vector<int>& values) {
    const std::string text = trimmed(rowText(row, 28, 34));
    if (text.empty()) return;
    const int value = std::stoi(text);
    if (values.empty() || values.back() != value) values.push_back(value);
    if (row == 6 && watched.stopAtOrAbove >= 0 && value >= watched.stopAtOrAbove && watched.stoppedAt < 0) {
        watched.stoppedAt = value;
        requestStop();
    }
}

// Served only when a frame is due: the frame clock's ticks, which come while
// the paced loop sleeps.
class FrameWatcher : public Presenter {
public:
    void service() override {
        look(6, watched.trigonometric);
        look(8, watched.squareRoot);
    }
    void shutdown() override {}
};

// Counts strictly between the first and the last.
int intermediateCounts(const std::vector<int>& values) {
    int count = 0;
    for (int value : values) count += value > 0 && value < 30000;
    return count;
}

class PacedRun : public testing::MeasurementRunTest {
protected:
    void SetUp() override {
        MeasurementRunTest::SetUp();
        watched = Watched{};
        setPresenter(std::make_unique<FrameWatcher>());
        ASSERT_TRUE(startFrameClock(60));
        setPace(shortPace);
        reportPath = folder.file("report.json");
        initReport(reportPath.c_str());
    }
    e2e::TempFolder folder;
    std::string reportPath;
};

// The number after "name": in a report line.
double field(const std::string& line, const std::string& name) {
    const std::size_t at = line.find("\"" + name + "\":");
    if (at == std::string::npos) return -1;
    return std::stod(line.substr(at + name.size() + 3));
}

TEST_F(PacedRun, TheCounterClimbsThroughThePaceAndTheScreenShowsThePacedTime) {
    selectArithmeticMode(ArithmeticMode::software);
    pushKey(singleKey(13));
    measurementRun();
    flushReport();
    // Frames came while the loops slept: the counter seen on its way up.
    for (const std::vector<int>* values : {&watched.trigonometric, &watched.squareRoot}) {
        EXPECT_GE(intermediateCounts(*values), 3) << "frames during the pace";
        EXPECT_TRUE(std::is_sorted(values->begin(), values->end()));
    }
    EXPECT_EQ(floatOf(testCounter), 30002.0f);
    const std::string report = e2e::readFile(reportPath);
    const std::size_t firstEnd = report.find('\n');
    ASSERT_NE(firstEnd, std::string::npos) << report;
    for (const std::string& line : std::vector<std::string>{report.substr(0, firstEnd), report.substr(firstEnd + 1)}) {
        SCOPED_TRACE(line);
        EXPECT_NE(line.find(",\"paced\":true,\"paceSeconds\":2,\"workNanoseconds\":"), std::string::npos);
        EXPECT_EQ(field(line, "passes"), 15001);
        const double loop = field(line, "loopNanoseconds"), work = field(line, "workNanoseconds");
        const double span = field(line, "nanoseconds"), shown = field(line, "elapsedSeconds");
        // The loop lasts the pace at least; its work is a small part of it.
        EXPECT_GE(loop, shortPace);
        EXPECT_GT(work, 0);
        EXPECT_LT(work, loop / 2);
        // The screen's time is the span to a step of the clock (a hundredth
        // as near as a single comes at that time of day: at most .015625),
        // so never less than the pace by more than one step; and within one
        // step above it whenever the machine woke the last sleep in time.
        const double step = 0.015625 + 1e-6;
        EXPECT_GE(shown, 2.0 - step);
        EXPECT_LE(shown, span / 1e9 + step);
        if (span < shortPace + 5'000'000) {
            EXPECT_LE(shown, 2.0 + step);
        }
    }
    // The elapsed column shows the paced time (about 2 seconds, not 0), as
    // the report's shown text has it: from the sign column, cut by "秒".
    const std::string shownKey = "\"shown\":{\"elapsedSeconds\":\"";
    std::size_t at = 0;
    for (int row : {6, 8}) {
        at = report.find(shownKey, at);
        ASSERT_NE(at, std::string::npos) << report;
        at += shownKey.size();
        const std::string shown = report.substr(at, report.find('"', at) - at);
        EXPECT_EQ(trimmed(rowText(row, 40, 44)), trimmed((" " + shown).substr(0, 5))) << "row " << row;
    }
}

TEST_F(PacedRun, StopEndsASleepAtOnce) {
    watched.stopAtOrAbove = 1000;
    pushKey(singleKey(13));
    try {
        measurementRun();
        FAIL() << "the run went on after STOP";
    } catch (const testing::ProgramEnded& ended) {
        EXPECT_EQ(ended.exitCode, 0);
    }
    ASSERT_GE(watched.stoppedAt, 1000);
    // Pressed during the sleep after the pass that showed it: no pass after it.
    EXPECT_EQ(floatOf(testCounter), watched.stoppedAt + 2.0f);
    EXPECT_TRUE(watched.squareRoot.empty());
    EXPECT_EQ(rowText(7, 1, 7), "*Break*");
}

}  // namespace
}  // namespace tarvenox

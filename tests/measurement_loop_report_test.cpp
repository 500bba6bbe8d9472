// SPDX-License-Identifier: MIT
// The report's lines on every way out of a run: nothing is written between
// the two timed tests, and the line of each test that ended is in the file
// however the program leaves afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "measurement/measurement_run.h"
#include "platform/ending/ways_out.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/type_ahead.h"
#include "platform/machine/failure.h"
#include "platform/machine/presenter.h"
#include "platform/machine/program_end.h"
#include "platform/machine/stop.h"
#include "platform/machine/streams.h"
#include "platform/report/result_report.h"
#include "support/child_process.h"
#include "support/measurement_run_fixture.h"

namespace tarvenox {
namespace {

using testing::rowText;
using testing::trimmed;

// What happens once the square-root test has run a few passes.
enum class Leave { stop, failure };

struct Watch {
    std::string reportPath;
    Leave leave = Leave::stop;
    bool acted = false;
    std::string fileDuringSecondTest;
} watch;

// Offered a frame at every pass; acts once in the second test.
class SecondTestWatcher : public Presenter {
public:
    void service() override {
        presenterDue = 1;
        if (watch.acted || trimmed(rowText(8, 28, 34)) != "1000") return;
        watch.acted = true;
        watch.fileDuringSecondTest = e2e::readFile(watch.reportPath);
        if (watch.leave == Leave::stop) requestStop();
        if (watch.leave == Leave::failure) raiseError(overflowError, nullptr);
    }
    void shutdown() override { presenterDue = 0; }
};

std::size_t lineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

class ReportWaysOut : public testing::MeasurementRunTest {
protected:
    void SetUp() override {
        MeasurementRunTest::SetUp();
        setFailureHook(&reportFailure);
        watch = Watch{};
        watch.reportPath = folder.file("report.json");
        initReport(watch.reportPath.c_str());
        setPresenter(std::make_unique<SecondTestWatcher>());
        presenterDue = 1;
    }
    // The exit code the run ended with; -1 when it returned.
    int runToTheEnd() {
        pushKey(singleKey(13));
        return testing::exitCodeOf([] { measurementRun(); });
    }
    std::string report() const { return e2e::readFile(watch.reportPath); }

    e2e::TempFolder folder;
};

struct WayOut {
    const char* name;
    Leave leave;
    int exitCode;
};

class ReportWayOutInSecondTest : public ReportWaysOut, public ::testing::WithParamInterface<WayOut> {};

TEST_P(ReportWayOutInSecondTest, KeepsTheFirstTestsLine) {
    watch.leave = GetParam().leave;
    EXPECT_EQ(runToTheEnd(), GetParam().exitCode);
    ASSERT_TRUE(watch.acted);
    EXPECT_EQ(watch.fileDuringSecondTest, "");  // nothing written between the tests
    const std::string lines = report();
    ASSERT_EQ(lineCount(lines), 1u) << lines;
    EXPECT_NE(lines.find("\"test\":\"sine\""), std::string::npos) << lines;
    EXPECT_EQ(lines.back(), '\n');
}

// A STOP stands for the break key and for SIGINT, SIGTERM and SIGHUP, which
// only request one.
INSTANTIATE_TEST_SUITE_P(Ways, ReportWayOutInSecondTest,
                         ::testing::Values(WayOut{"Break", Leave::stop, 0},
                                           WayOut{"FailureReport", Leave::failure, 255}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportWaysOut, BothLinesAreWrittenOnceTheResultScreenWaits) {
    watch.acted = true;  // the watcher stays out of the way
    // Return answers the result screen: read only after the lines are out.
    EXPECT_EQ(runToTheEnd(), -1);
    const std::string lines = report();
    ASSERT_EQ(lineCount(lines), 2u) << lines;
    EXPECT_LT(lines.find("\"test\":\"sine\""), lines.find("\"test\":\"squareRoot\""));
    EXPECT_EQ(lines.back(), '\n');
}

TEST_F(ReportWaysOut, EscapeAtTheResultScreenLeavesBothLines) {
    watch.acted = true;
    pushKey(singleKey(27));
    EXPECT_EQ(runToTheEnd(), 0);
    EXPECT_EQ(lineCount(report()), 2u);
}

TEST_F(ReportWaysOut, TheEndStepsWriteLinesStillKept) {
    TestReport line;
    line.passes = 15001;
    appendReport(line);
    EXPECT_EQ(report(), "");
    EXPECT_EQ(testing::exitCodeOf([] { endProgram(0); }), 0);
    EXPECT_EQ(lineCount(report()), 1u);
}

}  // namespace
}  // namespace tarvenox

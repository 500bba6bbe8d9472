// SPDX-License-Identifier: MIT
// The timed loops watched from outside: a presenter that reads the count
// columns every time the program offers it a frame (at least once a pass,
// at the pass's STOP test).
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "measurement/measurement_run.h"
#include "measurement/measurement_variables.h"
#include "support/measurement_run_fixture.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/type_ahead.h"
#include "platform/machine/presenter.h"
#include "platform/machine/program_end.h"
#include "platform/machine/stop.h"
#include "platform/machine/streams.h"
#include "platform/ending/ways_out.h"
#include "support/services_fixture.h"

namespace tarvenox {
namespace {

using testing::rowText;
using testing::trimmed;

struct Seen {
    std::vector<int> trigonometric;
    std::vector<int> squareRoot;
    int stopAt = -1;  // a count on row 6 that presses STOP
} seen;

void look(int row, std::vector<int>& values) {
    const std::string text = trimmed(rowText(row, 28, 34));
    if (text.empty()) return;
    const int value = std::stoi(text);
    if (values.empty() || values.back() != value) values.push_back(value);
    if (row == 6 && value == seen.stopAt) requestStop();
}

class CountWatcher : public Presenter {
public:
    void service() override {
        presenterDue = 1;  // offered a frame again at the next chance
        look(6, seen.trigonometric);
        look(8, seen.squareRoot);
    }
    void shutdown() override { presenterDue = 0; }
};


class MeasurementLoop : public testing::MeasurementRunTest {
protected:
    void SetUp() override {
        MeasurementRunTest::SetUp();
        seen = Seen{};
        setPresenter(std::make_unique<CountWatcher>());
        presenterDue = 1;
    }
};

std::vector<int> evenCounts() {
    std::vector<int> counts;
    for (int value = 0; value <= 30000; value += 2) counts.push_back(value);
    return counts;
}

class MeasurementLoopInMode : public MeasurementLoop, public ::testing::WithParamInterface<ArithmeticMode> {
protected:
    void SetUp() override {
        MeasurementLoop::SetUp();
        selectArithmeticMode(GetParam());
    }
};

TEST_P(MeasurementLoopInMode, EveryPassShowsTheNextEvenCount) {
    pushKey(singleKey(13));
    measurementRun();
    // 15,001 passes each, 0 to 30000 in steps of two.
    EXPECT_EQ(seen.trigonometric, evenCounts());
    EXPECT_EQ(seen.squareRoot, evenCounts());
    EXPECT_EQ(floatOf(testCounter), 30002.0f);
    EXPECT_EQ(rowText(6, 35, 36), "回");
    EXPECT_EQ(rowText(8, 35, 36), "回");
    EXPECT_EQ(sineResult.bits, 0x3EFFE1DFu);
    EXPECT_EQ(squareRootResult.bits, 0x3A6D61A9u);
}

INSTANTIATE_TEST_SUITE_P(Modes, MeasurementLoopInMode,
                         ::testing::Values(ArithmeticMode::coprocessor, ArithmeticMode::software),
                         [](const auto& info) {
                             return std::string(info.param == ArithmeticMode::software ? "software" : "coprocessor");
                         });

TEST_F(MeasurementLoop, SecondRunFromTheResultScreenLikeTheFirst) {
    pushKey(singleKey(13));
    measurementRun();
    // Up to the count's "回": the times after it come from the real clock.
    const std::string firstRow6 = rowText(6, 1, 39);
    const std::string firstRow8 = rowText(8, 1, 39);
    const std::string firstLegend = rowText(24, 1, 80);
    seen = Seen{};
    pushKey(singleKey(13));
    measurementRun();
    // The first run's 30000 stays until the new first pass overwrites it.
    std::vector<int> expected = {30000};
    const std::vector<int> counts = evenCounts();
    expected.insert(expected.end(), counts.begin(), counts.end());
    EXPECT_EQ(seen.trigonometric, expected);
    EXPECT_EQ(seen.squareRoot, expected);
    EXPECT_EQ(trimmed(rowText(6, 28, 34)), "30000");
    EXPECT_EQ(rowText(6, 1, 39), firstRow6);
    EXPECT_EQ(rowText(8, 1, 39), firstRow8);
    EXPECT_EQ(rowText(24, 1, 80), firstLegend);
}

TEST_F(MeasurementLoop, StopBreaksAtTheNextPass) {
    seen.stopAt = 1000;  // shown by pass 501
    pushKey(singleKey(13));
    try {
        measurementRun();
        FAIL() << "the run went on after STOP";
    } catch (const testing::ProgramEnded& ended) {
        EXPECT_EQ(ended.exitCode, 0);
    }
    ASSERT_FALSE(seen.trigonometric.empty());
    EXPECT_EQ(seen.trigonometric.back(), 1000);
    EXPECT_EQ(floatOf(testCounter), 1002.0f);  // pass 502 did no work
    EXPECT_TRUE(seen.squareRoot.empty());
    EXPECT_EQ(rowText(7, 1, 7), "*Break*");
}

// What the screen shows while each loop runs: the measuring label, the
// running test's name blinking in green, the other name plain white, and the
// start-up legend hidden in colour 0. The closing legend overwrites the
// hidden one afterwards, so only a look during the run can see this.
struct DuringLoop {
    bool taken = false;
    TextCell label, trigonometricName, squareRootName, legend;
};
DuringLoop duringTrigonometric, duringSquareRoot;

void takeLook(int row, DuringLoop& during) {
    if (during.taken || trimmed(rowText(row, 28, 34)) != "0") return;
    const ScreenModel& model = screenModel();
    during = {true, model.text[0][2], model.text[5][4], model.text[7][4], model.text[23][6]};
}

class RunWatcher : public Presenter {
public:
    void service() override {
        presenterDue = 1;
        takeLook(6, duringTrigonometric);
        if (duringTrigonometric.taken) takeLook(8, duringSquareRoot);
    }
    void shutdown() override { presenterDue = 0; }
};

TEST_F(MeasurementLoop, TheRunningTestIsMarkedAndTheStartLegendHidden) {
    duringTrigonometric = duringSquareRoot = DuringLoop{};
    setPresenter(std::make_unique<RunWatcher>());
    pushKey(singleKey(13));
    measurementRun();
    ASSERT_TRUE(duringTrigonometric.taken);
    ASSERT_TRUE(duringSquareRoot.taken);
    for (const DuringLoop* during : {&duringTrigonometric, &duringSquareRoot}) {
        EXPECT_EQ(during->label.colour, 5);   // slot 5: magenta
        EXPECT_EQ(during->legend.colour, 0);  // slot 0: hidden
        EXPECT_FALSE(during->legend.blink);
    }
    const TextCell& runningFirst = duringTrigonometric.trigonometricName;
    EXPECT_EQ(runningFirst.colour, 2);  // slot 26: green, blinking
    EXPECT_TRUE(runningFirst.blink);
    EXPECT_EQ(duringTrigonometric.squareRootName.colour, 7);
    EXPECT_FALSE(duringTrigonometric.squareRootName.blink);
    EXPECT_EQ(duringSquareRoot.trigonometricName.colour, 7);
    EXPECT_FALSE(duringSquareRoot.trigonometricName.blink);
    EXPECT_EQ(duringSquareRoot.squareRootName.colour, 2);
    EXPECT_TRUE(duringSquareRoot.squareRootName.blink);
}

}  // namespace
}  // namespace tarvenox

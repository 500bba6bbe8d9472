// SPDX-License-Identifier: MIT
#include "measurement/measurement_run.h"

#include <cstdint>

#include "steps/color_table.h"
#include "steps/text_step.h"
#include "measurement/comparison_graph.h"
#include "measurement/evaluation.h"
#include "measurement/measurement_stages.h"
#include "measurement/measurement_texts.h"
#include "measurement/measurement_variables.h"
#include "measurement/pace.h"
#include "measurement/paced_loops.h"
#include "measurement/timed_loops.h"
#include "platform/arith/arithmetic.h"
#include "platform/arith/clock.h"
#include "platform/machine/stop.h"
#include "platform/number/number_output.h"
#include "platform/report/result_report.h"
#include "platform/screen/screen_operations.h"
#include "platform/text/program_texts.h"

namespace tarvenox {
namespace {

// The monotonic clock beside timerSeconds, for the result report only.
std::int64_t spanStart = 0;
std::int64_t spanEnd = 0;
// The same clock just around the timed loop, outside its passes.
std::int64_t loopStart = 0;
std::int64_t loopEnd = 0;

void startClock() {
    checkStop();
    startTime = timerSeconds();
    spanStart = monotonicNanoseconds();
}

// endTime, elapsedSeconds and marginSeconds of the test just run.
void stopClock(const Single& referenceSeconds) {
    checkStop();
    spanEnd = monotonicNanoseconds();
    endTime = timerSeconds();
    checkStop();
    elapsedSeconds = store(subtract(load(endTime), startTime));
    checkStop();
    marginSeconds = store(subtract(load(referenceSeconds), elapsedSeconds));
}

// The counter ends one step past 30000 after 15,001 passes of two steps each.
void report(TestKind test, ResultCase resultCase) {
    if (!reportEnabled()) return;
    TestReport line;
    line.test = test;
    line.elapsedSeconds = elapsedSeconds;
    line.shownPercent = shownPercent;
    line.marginSeconds = marginSeconds;
    line.resultCase = resultCase;
    line.passes = static_cast<int>(floatOf(testCounter)) / 2;
    line.spanNanoseconds = spanEnd - spanStart;
    line.loopNanoseconds = loopEnd - loopStart;
    if (paced()) {
        line.paceNanoseconds = paceNanoseconds();
        line.workNanoseconds = pacedWorkNanoseconds();
    }
    appendReport(line);
}

}  // namespace

void setUpTrigonometricTest() {
    // The timed span includes the headings and the graph.
    startClock();
    checkStop();
    testCounter = store(load(zeroValue));
    sineFactor = store(load(sixthValue));
    trigonometricReferenceSeconds = store(load(referenceValue));
    placeText(6, 4, 26, sineTestName);
    placeText(8, 4, 7, squareRootTestName);
    // Slot 0 hides the start-up legend.
    placeText(24, 7, 0, startKeyLegend);
    placeNumber(6, 50, 6, trigonometricReferenceSeconds, Ending::lineEnd);
    placeText(6, 54, 7, secondsText);
    drawComparisonGraph();
    checkStop();
}

void endTrigonometricTest() {
    stopClock(trigonometricReferenceSeconds);
    report(TestKind::sine, evaluateTest(6, 250, trigonometricBandBottom, trigonometricReferenceSeconds));
}

void setUpSquareRootTest() {
    // The timed span includes the headings but no graph.
    startClock();
    checkStop();
    testCounter = store(load(zeroValue));
    squareRootReferenceSeconds = store(load(referenceValue));
    placeText(6, 4, 7, sineTestName);
    placeText(8, 4, 26, squareRootTestName);
    placeNumber(8, 50, 6, squareRootReferenceSeconds, Ending::lineEnd);
    placeText(8, 54, 7, secondsText);
    checkStop();
}

void endSquareRootTest() {
    stopClock(squareRootReferenceSeconds);
    report(TestKind::squareRoot, evaluateTest(8, 300, squareRootBandBottom, squareRootReferenceSeconds));
}

void beginMeasurement() { placeText(1, 2, 5, measuringLabelText); }

void measurementRun() {
    beginMeasurement();
    setUpTrigonometricTest();
    loopStart = monotonicNanoseconds();
    // The pace is chosen once, outside the loop: the unpaced loop is as it was.
    if (paced())
        pacedTrigonometricLoop();
    else
        trigonometricLoop();
    loopEnd = monotonicNanoseconds();
    endTrigonometricTest();
    setUpSquareRootTest();
    loopStart = monotonicNanoseconds();
    if (paced())
        pacedSquareRootLoop();
    else
        squareRootLoop();
    loopEnd = monotonicNanoseconds();
    endSquareRootTest();
    closeRun();
}

}  // namespace tarvenox

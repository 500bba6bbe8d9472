// SPDX-License-Identifier: MIT
#pragma once
// The program's own state around a timed loop, for the benchmarks and their
// test: reached through the run's own stages (measurement_stages.h), checked
// against the values the loops must find, and the screen after the loop
// checked against what a whole measurement run shows at that point. A
// benchmark that times a loop or its passes starts here and refuses to time
// when a check fails, so it cannot time another computation.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/command_tail_options.h"
#include "app/main_screen.h"
#include "measurement/measurement_run.h"
#include "measurement/measurement_stages.h"
#include "measurement/measurement_variables.h"
#include "measurement/timed_loops.h"
#include "platform/arith/arithmetic.h"
#include "platform/arith/clock.h"
#include "platform/arith/processor.h"
#include "platform/arith/unit_choice.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/type_ahead.h"
#include "platform/machine/presenter.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"
#include "steps/color_table.h"

namespace tarvenox::loopState {

enum class TimedTest { sine, squareRoot };

// The test's row on the screen and its loop on the unit in use.
inline int rowOf(TimedTest test) { return test == TimedTest::sine ? 6 : 8; }
inline void runLoop(TimedTest test) {
    if (test == TimedTest::sine)
        trigonometricLoop();
    else
        squareRootLoop();
}
// One pass of the test's loop; at the loop's end the counter starts again
// at 0, as the next loop would start it.
inline void runPass(TimedTest test) {
    const bool goesOn = test == TimedTest::sine ? trigonometricPass() : squareRootPass();
    if (!goesOn) testCounter = store(load(zeroValue));
}

// A scripted time of day, each reading 5 s after the one before, from the
// first reading after startAsProgram: every run evaluates its tests alike,
// so the screen after a loop is the same in every run.
inline int& readingCount() {
    static int count = 0;
    return count;
}
inline TimeOfDay scriptedReading() {
    const int seconds = (10 * 3600 + 5 * readingCount()++) % (24 * 3600);
    return TimeOfDay{seconds / 3600, seconds / 60 % 60, seconds % 60, 0};
}

// Start-up as the program's entry makes it headless with no option (no
// presenter, the given unit), then the main screen; the clock scripted.
inline void startAsProgram(ArithmeticMode mode) {
    selectArithmeticMode(mode);
    setPresenter(nullptr);
    setScreenMode(88, 3, absent, absent, 1);
    setCursorVisible(0);
    fillColourTable();
    applyCommandTailOptions();
    drawMainScreen();
    readingCount() = 0;
    setClockSource(&scriptedReading);
}

// From startAsProgram on: the run's own stages up to the test's loop (for
// the square root, the whole sine test first).
inline void enterLoopOf(TimedTest test) {
    beginMeasurement();
    setUpTrigonometricTest();
    if (test == TimedTest::sine) return;
    trigonometricLoop();
    endTrigonometricTest();
    setUpSquareRootTest();
}

// What the loop must find, against the program's values written out here
// once more: "" when all hold.
inline std::string stateMismatch(TimedTest test, ArithmeticMode mode) {
    const auto differs = [](const char* name, const Single& value, std::uint32_t bits) {
        char line[96];
        std::snprintf(line, sizeof line, "%s is %08X, the program's is %08X; ", name, static_cast<unsigned>(value.bits),
                      static_cast<unsigned>(bits));
        return value.bits == bits ? std::string() : std::string(line);
    };
    std::string found;
    // Without an x87 the software unit stands for either.
    if (arithmeticMode() != (hasX87 ? mode : ArithmeticMode::software)) found += "the unit is not the one asked for; ";
    found += differs("the counter", testCounter, 0x00000000u);
    found += differs("the counter's step", oneValue, 0x3F800000u);
    found += differs("the counter's last value", lastCountValue, 0x46EA6000u);
    found += differs("colour slot 6", ColorTable[6], 0x40C00000u);
    found += differs("colour slot 7", ColorTable[7], 0x40E00000u);
    if (test == TimedTest::sine) {
        found += differs("the sine factor", sineFactor, 0x3E2AAAABu);
        found += differs("pi", piValue, 0x4048F5C3u);
        found += differs("the sine's reference", trigonometricReferenceSeconds, 0x41B00000u);
    } else {
        found += differs("the root's argument", rootArgumentValue, 0x355C1DF8u);
        found += differs("the root's reference", squareRootReferenceSeconds, 0x41B00000u);
    }
    return found;
}

// The screen just after each test's loop in one whole measurement run from
// startAsProgram on the unit in use (the main screen names the unit), taken
// at the clock reading that stops the test.
struct ProgramScreens {
    std::unique_ptr<ScreenModel> afterLoop[2];
};
inline ProgramScreens& programScreens(ArithmeticMode mode) {
    static ProgramScreens screens[2];
    return screens[mode == ArithmeticMode::software ? 1 : 0];
}
inline TimeOfDay snapshotReading() {
    const int reading = readingCount();
    if (reading == 1 || reading == 3)
        programScreens(arithmeticMode()).afterLoop[reading / 2] = std::make_unique<ScreenModel>(screenModel());
    return scriptedReading();
}
inline const ScreenModel& programScreenAfter(TimedTest test) {
    const ArithmeticMode mode = arithmeticMode();
    ProgramScreens& screens = programScreens(mode);
    const int index = test == TimedTest::sine ? 0 : 1;
    if (!screens.afterLoop[index]) {
        startAsProgram(mode);
        setClockSource(&snapshotReading);
        pushKey(singleKey(13));  // the result screen's Return
        measurementRun();
        setClockSource(nullptr);
    }
    return *screens.afterLoop[index];
}

// What differs between the screen now and the program's after the loop:
// "" when nothing (the text plane, the drawn page, the cursor and colour).
// Take the program's screen first (programScreenAfter): it runs the program.
inline std::string screenMismatch(const ScreenModel& program) {
    const ScreenModel& now = screenModel();
    char line[128];
    for (int row = 0; row < textRows; ++row)
        for (int column = 0; column < textColumns; ++column)
            if (!(now.text[row][column] == program.text[row][column])) {
                std::snprintf(line, sizeof line, "row %d column %d: %04X, the program shows %04X", row + 1, column + 1,
                              now.text[row][column].character, program.text[row][column].character);
                return line;
            }
    if (now.pages != program.pages) return "the graphics differ";
    if (now.cursor.row != program.cursor.row || now.cursor.column != program.cursor.column ||
        now.cursor.visible != program.cursor.visible)
        return "the cursor differs";
    if (now.foreground != program.foreground || now.background != program.background || !(now.ink == program.ink))
        return "the colour in effect differs";
    return {};
}

// The whole preparation of a benchmark: the program's screen after the loop
// taken, the program started and brought to the test's loop, its state
// checked. "" when the loop may be timed.
inline std::string prepare(TimedTest test, ArithmeticMode mode) {
    selectArithmeticMode(mode);
    programScreenAfter(test);
    startAsProgram(mode);
    enterLoopOf(test);
    setClockSource(nullptr);
    return stateMismatch(test, mode);
}

// After the timing: a loop stopped between passes run to its end (a
// benchmark that timed passes stops anywhere in it), then the screen
// checked. "" when it is the program's.
inline std::string finish(TimedTest test) {
    if (compareValues(load(testCounter), load(lastCountValue)) != Comparison::greater)
        while (test == TimedTest::sine ? trigonometricPass() : squareRootPass()) {
        }
    return screenMismatch(programScreenAfter(test));
}

}  // namespace tarvenox::loopState

// SPDX-License-Identifier: MIT
// One pass's screen work of the sine test's loop, the program's own lines
// (cursor, colour slots, the counter's number text, the unit's character)
// on the counter's values in the program's own state (support/loop_state.h),
// against a bare copy of the same cells into a cell array; and the cost of
// composing a frame. The goal: the pass's screen work at most 3 times the
// bare copy. The copy's texts are made before timing, so the ratio holds
// the number text's digits too.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "measurement/measurement_texts.h"
#include "measurement/measurement_variables.h"
#include "platform/number/number_output.h"
#include "platform/screen/compose.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"
#include "steps/color_table.h"
#include "support/loop_state.h"

namespace tarvenox {
namespace {

using loopState::TimedTest;

const std::string_view countText = " 30000 ";  // a number of the count column
const std::string_view kai = "\x89\xf1";       // 回

void prepare() {
    resetScreenModel();
    setScreenMode(88, 3, absent, absent, 1);
    setCursorVisible(0);
    clearScreen();
}

// The counter's values of a loop, 0, 2, ... 30000.
constexpr int counts = 15001;
const std::vector<Single>& counterValues() {
    static const std::vector<Single> values = [] {
        std::vector<Single> made;
        for (int count = 0; count < 2 * counts; count += 2) made.push_back(singleFromFloat(float(count)));
        return made;
    }();
    return values;
}

// The pass's screen lines as the loop has them.
[[gnu::always_inline]] inline void passScreenWork() {
    locate(6, 28);
    setColor(colourSlot(6));
    printNumber(testCounter, Ending::lineEnd);
    locate(6, 35);
    setColor(colourSlot(7));
    printText(timesText);
}

// The program at the sine test's loop; false (the run skipped) otherwise.
bool inProgramState(benchmark::State& state) {
    const std::string wrong = loopState::prepare(TimedTest::sine, ArithmeticMode::coprocessor);
    if (!wrong.empty()) state.SkipWithError(wrong.c_str());
    return wrong.empty();
}
void checkScreen(benchmark::State& state) {
    if (const std::string wrong = loopState::finish(TimedTest::sine); !wrong.empty()) state.SkipWithError(wrong.c_str());
}

void BM_PassScreenWork(benchmark::State& state) {
    if (!inProgramState(state)) return;
    const std::vector<Single>& values = counterValues();
    std::size_t i = 0;
    for (auto _ : state) {
        testCounter = values[i];
        passScreenWork();
        if (++i == values.size()) i = 0;
    }
    testCounter = values[i];
    checkScreen(state);
}
BENCHMARK(BM_PassScreenWork);

// The pass's operations one by one, to see where its time goes.
void BM_Locate(benchmark::State& state) {
    prepare();
    for (auto _ : state) locate(6, 28);
}
BENCHMARK(BM_Locate);

void BM_SetColor(benchmark::State& state) {
    prepare();
    for (auto _ : state) setColor(26);
}
BENCHMARK(BM_SetColor);

void BM_WriteNumberText(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        screenModel().cursor.column = 28;
        writeText(countText);
    }
}
BENCHMARK(BM_WriteNumberText);

void BM_PrintKai(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        screenModel().cursor.row = 6;
        screenModel().cursor.column = 40;
        printText(kai);
    }
}
BENCHMARK(BM_PrintKai);

TextPlane bareCells;

// The same cells written by hand: the number text's bytes (made before
// timing) and the two attributes of the colour slots copied to their
// places, with the places as run-time values unknown to the compiler, but
// no checks, no wrapping and no calls.
struct BareCopy {
    TextCell number{};
    TextCell unit{};
    int row = 6, numberColumn = 28, kaiColumn = 35;
    std::vector<std::string> texts;
    std::size_t next = 0;

    BareCopy() {
        number.colour = static_cast<std::uint8_t>(roundToInt16(load(ColorTable[6])) & 7);
        unit.colour = static_cast<std::uint8_t>(roundToInt16(load(ColorTable[7])) & 7);
        for (const Single& value : counterValues()) texts.push_back(std::string(formatNumber(value)) + ' ');
        benchmark::DoNotOptimize(number);
        benchmark::DoNotOptimize(unit);
    }

    // A value the compiler cannot see through (in a register).
    template <typename T>
    [[gnu::always_inline]] static T opaque(T value) {
        asm volatile("" : "+r"(value));
        return value;
    }

    [[gnu::always_inline]] inline void run() {
        const std::string& count = texts[next];
        if (++next == texts.size()) next = 0;
        const char* text = opaque(count.data());
        const std::size_t length = opaque(count.size());
        const char* wideText = opaque(timesText.data());
        const int row = opaque(this->row), numberColumn = opaque(this->numberColumn);
        const int kaiColumn = opaque(this->kaiColumn);
        TextCell* cells = &bareCells[row - 1][numberColumn - 1];
        for (std::size_t i = 0; i < length; ++i) {
            cells[i] = number;
            cells[i].character = static_cast<std::uint8_t>(text[i]);
        }
        TextCell* wide = &bareCells[row - 1][kaiColumn - 1];
        const auto code = static_cast<std::uint16_t>(static_cast<std::uint8_t>(wideText[0]) << 8 |
                                                     static_cast<std::uint8_t>(wideText[1]));
        wide[0] = unit;
        wide[0].character = code;
        wide[0].half = CellHalf::left;
        wide[1] = unit;
        wide[1].character = code;
        wide[1].half = CellHalf::right;
        benchmark::ClobberMemory();
    }
};

void BM_BareCopy(benchmark::State& state) {
    if (!inProgramState(state)) return;
    BareCopy bare;
    for (auto _ : state) bare.run();
}
BENCHMARK(BM_BareCopy);

// Both in alternating rounds of one benchmark, so that a loaded machine
// slows them alike: the steadiest form of the ratio.
void BM_PassVersusBareCopy(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int passesPerRound = 1000;
    if (!inProgramState(state)) return;
    const std::vector<Single>& values = counterValues();
    std::size_t next = 0;
    BareCopy bare;
    Clock::duration passTime{}, bareTime{};
    std::int64_t passes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < passesPerRound; ++i) {
            testCounter = values[next];
            if (++next == values.size()) next = 0;
            passScreenWork();
            benchmark::ClobberMemory();
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < passesPerRound; ++i) bare.run();
        const auto t2 = Clock::now();
        passTime += t1 - t0;
        bareTime += t2 - t1;
        passes += passesPerRound;
    }
    const double passNs = std::chrono::duration<double, std::nano>(passTime).count() / passes;
    const double bareNs = std::chrono::duration<double, std::nano>(bareTime).count() / passes;
    state.counters["pass_ns"] = passNs;
    state.counters["bare_ns"] = bareNs;
    state.counters["ratio"] = passNs / bareNs;
    testCounter = values[next];
    checkScreen(state);
}
BENCHMARK(BM_PassVersusBareCopy);

void BM_ComposeFrame(benchmark::State& state) {
    prepare();
    for (int r = 1; r <= 25; ++r) {
        locate(r, 1);
        setColor(r % 8, r % 3 == 0 ? 6 : 0);
        writeText(std::string(38, 'A') + std::string(20, '\x89').replace(1, 1, "\xf1"));
    }
    std::vector<std::uint8_t> frame(frameBytes);
    for (auto _ : state) {
        composeFrame(screenModel(), true, frame.data());
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

void summary(const bench::Figures& figures) {
    std::printf("\nfloor: the same cells written by hand (the number text's bytes, made before timing, and the\n"
                "two slots' attributes copied to their places, the places opaque to the compiler), no checks,\n"
                "no cursor, no calls\n");
    // With repetitions, the medians.
    const bool medians = figures.count("BM_PassScreenWork_median") != 0;
    const double ratio = bench::ratioOf(figures, medians ? "BM_PassScreenWork_median" : "BM_PassScreenWork",
                                        medians ? "BM_BareCopy_median" : "BM_BareCopy");
    if (ratio > 0) std::printf("pass screen work / bare copy = %.2f (goal: at most 3)\n", ratio);
    const auto rounds = figures.find(medians ? "BM_PassVersusBareCopy_median" : "BM_PassVersusBareCopy");
    if (rounds != figures.end())
        std::printf("the same in alternating rounds = %.2f (goal: at most 3)\n", rounds->second.counter("ratio"));
}

}  // namespace
}  // namespace tarvenox

int main(int argc, char** argv) { return tarvenox::bench::runWithSummary(argc, argv, &tarvenox::summary); }

// The timed loops' cost per pass beside a bare loop doing the same work
// directly, and how much of a whole run lies outside the two timed spans.
// In-process, no presenter, no capture; both arithmetic modes.
#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <cstdint>
#include <vector>

#include "bare_number.h"
#include "steps/color_table.h"
#include "measurement/measurement_run.h"
#include "measurement/measurement_variables.h"
#include "measurement/timed_loops.h"
#include "platform/arith/clock.h"
#include "platform/arith/unit_choice.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/type_ahead.h"
#include "platform/machine/presenter.h"
#include "platform/screen/display.h"
#include "platform/screen/screen_model.h"
#include "ratio_reporter.h"

namespace tarvenox {
namespace {

using Clock = std::chrono::steady_clock;

void startServices(ArithmeticMode mode) {
    selectArithmeticMode(mode);
    setPresenter(nullptr);
    setScreenMode(88, 3, absent, absent, 1);
    setCursorVisible(0);
    fillColourTable();
    clearScreen();
}

// The floor of a pass: the pass's unit instructions as one bare asm
// sequence each (the function and its store, the two colour conversions,
// the number output's scaling of the counter, the two additions with their
// stores, the comparison), the counter's digits taken from the scaled value
// by the cheapest exact means (one 64 x 64 multiply, then digit pairs), and
// a bare copy of the same cells. No cursor, no checks, no calls.
struct BareLoop {
    float factor = std::bit_cast<float>(0x3E2AAAABu);
    float pi = std::bit_cast<float>(0x4048F5C3u);
    float root = std::bit_cast<float>(0x355C1DF8u);
    float one = 1.0f;
    float limit = 30000.0f;
    float counter = 0.0f;
    float result = 0.0f;
    float slot6 = 6.0f;
    float slot7 = 7.0f;
    TextPlane cells{};

    // " digits " of the whole counter; its length.
    int counterText(char* text) { return bench::bareCounterText(counter, text); }

    void show(int row) {
        std::int16_t numberColour, unitColour;
        asm volatile("flds %1\n\tfistps %0" : "=m"(numberColour) : "m"(slot6) : "st");
        char text[16];
        const int length = counterText(text);
        auto& line = cells[row - 1];
        for (int i = 0; i < length; ++i)
            line[27 + i] = TextCell{static_cast<std::uint8_t>(text[i]), CellHalf::single,
                                    static_cast<std::uint8_t>(numberColour & 7), false, false};
        asm volatile("flds %1\n\tfistps %0" : "=m"(unitColour) : "m"(slot7) : "st");
        line[34] = TextCell{0x89F1, CellHalf::left, static_cast<std::uint8_t>(unitColour & 7), false, false};
        line[35] = TextCell{0x89F1, CellHalf::right, static_cast<std::uint8_t>(unitColour & 7), false, false};
    }

    bool step() {
        asm volatile("flds %0\n\tfadds %1\n\tfstps %0" : "+m"(counter) : "m"(one) : "st");
        asm volatile("flds %0\n\tfadds %1\n\tfstps %0" : "+m"(counter) : "m"(one) : "st");
        // As the unit compares: FUCOMPP and the status word.
        std::uint16_t status;
        asm volatile("flds %2\n\tflds %1\n\tfucompp\n\tfnstsw %0"
                     : "=a"(status)
                     : "m"(counter), "m"(limit)
                     : "st", "st(1)");
        // ST(0) > source: none of C0, C2, C3.
        return (status & 0x4500) != 0;
    }

    bool sinePass() {
        asm volatile("flds %1\n\tfmuls %2\n\tfsin\n\tfstps %0" : "=m"(result) : "m"(factor), "m"(pi) : "st");
        show(6);
        return step();
    }

    bool squareRootPass() {
        asm volatile("flds %1\n\tfsqrt\n\tfstps %0" : "=m"(result) : "m"(root) : "st");
        show(8);
        return step();
    }
};

// One whole loop of each a round: the program's as it runs, its passes
// inline, and the bare one, both from 0 to 30000.
constexpr int passesPerLoop = 15001;

template <void (*ProgramLoop)(), bool (BareLoop::*BarePass)()>
void passVersusBare(benchmark::State& state) {
    startServices(static_cast<ArithmeticMode>(state.range(0)));
    BareLoop bare;
    Clock::duration programTime{}, bareTime{};
    std::int64_t passes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ProgramLoop();
        const auto t1 = Clock::now();
        bare.counter = 0.0f;
        while ((bare.*BarePass)()) {
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(bare.cells);
        programTime += t1 - t0;
        bareTime += t2 - t1;
        passes += passesPerLoop;
    }
    const double programNs = std::chrono::duration<double, std::nano>(programTime).count() / passes;
    const double bareNs = std::chrono::duration<double, std::nano>(bareTime).count() / passes;
    state.counters["pass_ns"] = programNs;
    state.counters["bare_ns"] = bareNs;
    state.counters["ratio"] = programNs / bareNs;
}

// The loop of the benchmark's mode: the program chooses its unit's loop
// once, so the timing holds no mode test either.
bool softwareArgument(const benchmark::State& state) {
    return static_cast<ArithmeticMode>(state.range(0)) == ArithmeticMode::software;
}

void sinePassVersusBare(benchmark::State& state) {
    if (softwareArgument(state))
        passVersusBare<&softwareLoops::trigonometricLoop, &BareLoop::sinePass>(state);
    else
        passVersusBare<&nativeLoops::trigonometricLoop, &BareLoop::sinePass>(state);
}
void squareRootPassVersusBare(benchmark::State& state) {
    if (softwareArgument(state))
        passVersusBare<&softwareLoops::squareRootLoop, &BareLoop::squareRootPass>(state);
    else
        passVersusBare<&nativeLoops::squareRootLoop, &BareLoop::squareRootPass>(state);
}

// Each clock reading of the run, on the monotonic clock.
std::vector<Clock::time_point> readings;

TimeOfDay recordingClock() {
    readings.push_back(Clock::now());
    return systemTimeOfDay();
}

void wholeRun(benchmark::State& state) {
    startServices(static_cast<ArithmeticMode>(state.range(0)));
    setClockSource(&recordingClock);
    Clock::duration whole{}, timed{};
    for (auto _ : state) {
        readings.clear();
        pushKey(singleKey(13));
        const auto begin = Clock::now();
        measurementRun();
        const auto end = Clock::now();
        if (readings.size() != 4) {
            state.SkipWithError("the run did not read the clock four times");
            break;
        }
        whole += end - begin;
        timed += (readings[1] - readings[0]) + (readings[3] - readings[2]);
    }
    setClockSource(nullptr);
    const double wholeMs = std::chrono::duration<double, std::milli>(whole).count() / state.iterations();
    const double timedMs = std::chrono::duration<double, std::milli>(timed).count() / state.iterations();
    state.counters["run_ms"] = wholeMs;
    state.counters["outside_ms"] = wholeMs - timedMs;
    state.counters["outside_share"] = (wholeMs - timedMs) / wholeMs;
}

constexpr auto coprocessor = static_cast<std::int64_t>(ArithmeticMode::coprocessor);
constexpr auto software = static_cast<std::int64_t>(ArithmeticMode::software);

BENCHMARK(sinePassVersusBare)->ArgName("software")->Arg(coprocessor)->Arg(software);
BENCHMARK(squareRootPassVersusBare)->ArgName("software")->Arg(coprocessor)->Arg(software);
BENCHMARK(wholeRun)->ArgName("software")->Arg(coprocessor)->Arg(software)->Unit(benchmark::kMillisecond);

void summary(const bench::Figures& figures) {
    std::printf("\nfloor: the pass's x87 instructions as bare asm (function and store, two colour conversions,\n"
                "the number output's scaling of the counter, two additions and stores, the comparison with FUCOMPP and FNSTSW),\n"
                "the digits from the scaled counter (one multiply, digit pairs), a bare copy of the same cells\n");
    for (const auto& [name, run] : figures)
        if (run.counters.count("ratio"))
            std::printf("%-34s pass %7.1f ns  floor %6.1f ns  ratio %.2f\n", name.c_str(), run.counter("pass_ns"),
                        run.counter("bare_ns"), run.counter("ratio"));
}

}  // namespace
}  // namespace tarvenox

int main(int argc, char** argv) { return tarvenox::bench::runWithSummary(argc, argv, &tarvenox::summary); }

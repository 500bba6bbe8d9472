// SPDX-License-Identifier: MIT
// The timed loops whole, in the program's own state, against the pass
// floor (pass_floor_x87.h) in the same rounds: each round runs the x87's
// loop, the software unit's loop and the floor's loop, one after another,
// so that the three meet the same moments of the machine. Before it times,
// each benchmark brings the program to the loop through the run's own
// stages and checks the state and the floor's cells; after, the screen
// against what a whole run shows (support/loop_state.h). And how much of
// a whole run lies outside the two timed spans. In-process, no presenter,
// no capture.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "measurement/measurement_run.h"
#include "measurement/timed_loops.h"
#include "pass_floor_x87.h"
#include "platform/arith/clock.h"
#include "platform/arith/unit_choice.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/type_ahead.h"
#include "ratio_reporter.h"
#include "support/loop_state.h"

namespace tarvenox {
namespace {

using Clock = std::chrono::steady_clock;
using loopState::TimedTest;

constexpr int passesPerLoop = 15001;

void unitLoop(TimedTest test, ArithmeticMode mode) {
    selectArithmeticMode(mode);
    if (mode == ArithmeticMode::software) {
        if (test == TimedTest::sine)
            softwareLoops::trigonometricLoop();
        else
            softwareLoops::squareRootLoop();
    } else {
        if (test == TimedTest::sine)
            nativeLoops::trigonometricLoop();
        else
            nativeLoops::squareRootLoop();
    }
}

// The program's loop on both units and the floor's, in alternating rounds.
void passes(benchmark::State& state, TimedTest test) {
    if (const std::string wrong = loopState::prepare(test, ArithmeticMode::coprocessor); !wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
    }
    bench::PassFloor floor;
    floor.loop(test);
    unitLoop(test, ArithmeticMode::coprocessor);
    if (const std::string wrong = floor.cellsMismatch(test); !wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
    }
    Clock::duration native{}, software{}, bare{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        unitLoop(test, ArithmeticMode::coprocessor);
        const auto t1 = Clock::now();
        unitLoop(test, ArithmeticMode::software);
        const auto t2 = Clock::now();
        floor.loop(test);
        const auto t3 = Clock::now();
        native += t1 - t0;
        software += t2 - t1;
        bare += t3 - t2;
    }
    selectArithmeticMode(ArithmeticMode::coprocessor);
    if (const std::string wrong = loopState::finish(test); !wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
    }
    const double loops = double(state.iterations()) * passesPerLoop;
    const auto perPass = [&](Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count() / loops; };
    state.counters["x87_ns"] = perPass(native);
    state.counters["no87_ns"] = perPass(software);
    state.counters["floor_ns"] = perPass(bare);
    state.counters["x87/floor"] = perPass(native) / perPass(bare);
    state.counters["no87/floor"] = perPass(software) / perPass(bare);
    state.counters["no87/x87"] = perPass(software) / perPass(native);
}

void sinePasses(benchmark::State& state) { passes(state, TimedTest::sine); }
void squareRootPasses(benchmark::State& state) { passes(state, TimedTest::squareRoot); }

// Each clock reading of the run, on the monotonic clock.
std::vector<Clock::time_point> readings;

TimeOfDay recordingClock() {
    readings.push_back(Clock::now());
    return loopState::scriptedReading();
}

void wholeRun(benchmark::State& state) {
    const auto mode = static_cast<ArithmeticMode>(state.range(0));
    loopState::startAsProgram(mode);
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

BENCHMARK(sinePasses);
BENCHMARK(squareRootPasses);
BENCHMARK(wholeRun)->ArgName("software")->Arg(coprocessor)->Arg(software)->Unit(benchmark::kMillisecond);

void summary(const bench::Figures& figures) {
    std::printf("\nfloor: the pass floor (bench/README.md), in the same rounds as both units' loops\n");
    for (const char* name : {"sinePasses", "squareRootPasses"})
        for (const auto& [run, figure] : figures)
            if (run.rfind(name, 0) == 0 && figure.counters.count("x87/floor") &&
                (run.find('_') == std::string::npos || run.ends_with("_median")))
                std::printf("%-30s x87 %6.1f ns  NO87 %6.1f ns  floor %6.1f ns   x87/floor %.2f  NO87/floor %.2f  "
                            "NO87/x87 %.2f\n",
                            run.c_str(), figure.counter("x87_ns"), figure.counter("no87_ns"),
                            figure.counter("floor_ns"), figure.counter("x87/floor"), figure.counter("no87/floor"),
                            figure.counter("no87/x87"));
    std::printf("wholeRun: no floor; outside_share is the part of a run outside its own two timed spans\n");
}

}  // namespace
}  // namespace tarvenox

int main(int argc, char** argv) { return tarvenox::bench::runWithSummary(argc, argv, &tarvenox::summary); }

// SPDX-License-Identifier: MIT
// The timed tests with the window open against the same tests with no
// presenter, in one process: whole measurement runs (the screens drawn, both
// loops, the result screen's wait), the window presenting at its own rate.
// Each test's span is set against the median span of that test with no
// presenter, measured in the same run. Needs an X display (for example under
// xvfb-run -a); place it with taskset on two processors, so that the window's
// thread has one of its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "measurement/measurement_run.h"
#include "platform/arith/clock.h"
#include "platform/arith/unit_choice.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/type_ahead.h"
#include "platform/machine/presenter.h"
#include "platform/screen/screen_operations.h"
#include "platform/window/window_presenter.h"
#include "ratio_reporter.h"
#include "steps/color_table.h"
#include "support/loop_state.h"
#include "support/median.h"

namespace tarvenox {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<Clock::time_point> readings;

TimeOfDay recordingClock() {
    readings.push_back(Clock::now());
    return loopState::scriptedReading();
}

// Each test's spans, in microseconds: [0] the sine, [1] the square root.
std::map<bool, std::vector<double>[2]> spans;

void measurementRuns(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    // The program as its entry leaves it, then the window.
    loopState::startAsProgram(ArithmeticMode::coprocessor);
    if (window) {
        std::string whyNot;
        auto presenter = WindowPresenter::open({1, true}, whyNot);
        if (!presenter) {
            state.SkipWithError(whyNot.c_str());
            return;
        }
        setPresenter(std::move(presenter));
    }
    setClockSource(&recordingClock);
    auto& kept = spans[window];
    for (auto _ : state) {
        readings.clear();
        pushKey(singleKey(13));
        measurementRun();
        if (readings.size() != 4) {
            state.SkipWithError("the run did not read the clock four times");
            break;
        }
        kept[0].push_back(std::chrono::duration<double, std::micro>(readings[1] - readings[0]).count());
        kept[1].push_back(std::chrono::duration<double, std::micro>(readings[3] - readings[2]).count());
    }
    setClockSource(nullptr);
    shutdownPresenter();
    setPresenter(nullptr);
}
BENCHMARK(measurementRuns)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

using e2e::median;

void summary(const bench::Figures&) {
    std::printf("\nfloor: the median span of each test with no presenter, in the same run\n");
    const char* names[2] = {"sine", "squareRoot"};
    for (int test = 0; test < 2; ++test) {
        const auto& none = spans[false][test];
        const auto& shown = spans[true][test];
        if (none.empty() || shown.empty()) continue;
        const double floor = median(none);
        auto worstOf = [&](const std::vector<double>& values) {
            return *std::max_element(values.begin(), values.end()) / floor;
        };
        auto overOf = [&](const std::vector<double>& values) {
            return std::count_if(values.begin(), values.end(), [&](double v) { return v / floor > 1.05; });
        };
        std::printf("%-10s median %7.1f us; window: median ratio %.3f, worst %.3f (%td of %zu over 1.05); "
                    "no presenter: worst %.3f (%td of %zu over 1.05)\n",
                    names[test], floor, median(shown) / floor, worstOf(shown), overOf(shown), shown.size(),
                    worstOf(none), overOf(none), none.size());
    }
}

}  // namespace
}  // namespace tarvenox

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "x11", 0);
    return tarvenox::bench::runWithSummary(argc, argv, &tarvenox::summary);
}


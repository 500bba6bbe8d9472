// SPDX-License-Identifier: MIT
// The window's cost: composing and presenting one frame, and the due-check
// the screen operations, pollKey and the STOP test make when no frame is due,
// set against one pass of the sine test's loop in the program's own state
// (support/loop_state.h) measured in the same run.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/machine/presenter.h"
#include "platform/machine/stop.h"
#include "platform/screen/compose.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"
#include "platform/window/window_presenter.h"
#include "platform/window/window_test_hooks.h"
#include "support/loop_state.h"

namespace tarvenox {
namespace {

using loopState::TimedTest;

void drawScreen() {
    setScreenMode(88, 3, absent, absent, 1);
    clearScreen();
    fillBox(0, 0, 639, 399, 1);
    fillBox(15, 25, 625, 150, 8);
    drawBox(15, 25, 625, 150, 15, static_cast<std::int16_t>(0xFFFF));
    for (std::int16_t row = 1; row <= 25; ++row) {
        locate(row, 1);
        setColor(static_cast<std::int16_t>(row % 8 + (row % 3 == 0 ? 16 : 0)));
        writeText("TARVENOX \x91\xAA\x92\xE8 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz");
    }
}

// SDL's offscreen driver unless the user names another; named, so that the
// window opens on a driver that draws into memory only.
WindowPresenter::Options offscreenWindow(int scale, bool ownFrameClock) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowPresenter::Options options{scale, ownFrameClock};
    options.videoDriver = std::getenv("SDL_VIDEODRIVER");
    return options;
}

void composeAndPresent(benchmark::State& state) {
    std::string whyNot;
    auto window = WindowPresenter::open(offscreenWindow(static_cast<int>(state.range(0)), false), whyNot);
    if (!window) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    drawScreen();
    bool lit = true;
    for (auto _ : state) {
        WindowTestHooks::presentNow(*window, lit);
        lit = !lit;
    }
    window->shutdown();
}
BENCHMARK(composeAndPresent)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void composeOnly(benchmark::State& state) {
    drawScreen();
    std::vector<std::uint8_t> frame(frameBytes);
    bool lit = true;
    for (auto _ : state) {
        composeFrame(screenModel(), lit, frame.data());
        benchmark::DoNotOptimize(frame.data());
        lit = !lit;
    }
}
BENCHMARK(composeOnly)->Unit(benchmark::kMicrosecond);

constexpr int checksPerIteration = 1000;

// The due-check with no frame due, as the screen operations make it.
void dueCheck(benchmark::State& state) {
    presenterDue = 0;
    for (auto _ : state) {
        for (int i = 0; i < checksPerIteration; ++i) servicePresenter();
    }
    state.SetItemsProcessed(state.iterations() * checksPerIteration);
}
BENCHMARK(dueCheck);

// Passes of the sine test's loop in the program's own state, one an
// iteration (at the loop's end the counter starts again at 0, as the next
// loop starts it); with the window open and its frame clock running, every
// frame shows a changed counter, so each tick composes and presents.
void runPasses(benchmark::State& state, bool withWindow) {
    if (const std::string wrong = loopState::prepare(TimedTest::sine, ArithmeticMode::coprocessor); !wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
    }
    if (withWindow) {
        std::string whyNot;
        auto window = WindowPresenter::open(offscreenWindow(1, true), whyNot);
        if (!window) {
            state.SkipWithError(whyNot.c_str());
            return;
        }
        setPresenter(std::move(window));
    }
    presenterDue = 0;
    for (auto _ : state) loopState::runPass(TimedTest::sine);
    if (withWindow) shutdownPresenter();
    setPresenter(nullptr);
    if (const std::string wrong = loopState::finish(TimedTest::sine); !wrong.empty()) state.SkipWithError(wrong.c_str());
}

void timedLoopPass(benchmark::State& state) { runPasses(state, false); }
BENCHMARK(timedLoopPass);

void timedLoopPassWithWindow(benchmark::State& state) { runPasses(state, true); }
BENCHMARK(timedLoopPassWithWindow)->MinTime(2.0);

void summary(const bench::Figures& figures) {
    std::printf("\nfloor: a pass of the sine test's loop with no presenter (timedLoopPass), measured in the same run\n");
    const auto ns = [&](const char* name) {
        const auto found = figures.find(name);
        return found == figures.end() ? 0.0 : found->second.realNs;
    };
    const double pass = ns("timedLoopPass");
    if (pass <= 0) return;
    if (const double check = ns("dueCheck") / checksPerIteration; check > 0)
        std::printf("due-check %.3f ns, timed-loop pass %.1f ns: %.3f %% of a pass (goal: under 2 %%)\n", check, pass,
                    100.0 * check / pass);
    if (const double withWindow = ns("timedLoopPassWithWindow"); withWindow > 0)
        std::printf("a pass with the window presenting at its own rate: %.1f ns, %+.1f %%\n", withWindow,
                    100.0 * (withWindow / pass - 1));
    for (const char* frame : {"composeAndPresent/1", "composeAndPresent/2"})
        if (const double frameNs = ns(frame); frameNs > 0)
            std::printf("%s: %.1f us, %.0f passes' worth; at 60 frames a second %.2f %% of the time\n", frame,
                        frameNs / 1e3, frameNs / pass, frameNs * 60 / 1e7);
}

}  // namespace
}  // namespace tarvenox

int main(int argc, char** argv) { return tarvenox::bench::runWithSummary(argc, argv, &tarvenox::summary); }

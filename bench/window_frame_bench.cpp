// The window's cost: composing and presenting one frame, and the due-check
// the display operations, pollKey and the STOP test make when no frame is due,
// set against one pass of a timed loop measured in the same run.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/machine/presenter.h"
#include "platform/machine/stop.h"
#include "platform/presenters/window_presenter.h"
#include "platform/screen/compose.h"
#include "platform/screen/display.h"
#include "platform/screen/screen_model.h"

namespace tarvenox {
namespace {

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

void composeAndPresent(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string whyNot;
    auto window = WindowPresenter::open({static_cast<int>(state.range(0)), false}, whyNot);
    if (!window) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    drawScreen();
    bool lit = true;
    for (auto _ : state) {
        window->presentNow(lit);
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

// The due-check with no frame due, as the display operations make it.
void dueCheck(benchmark::State& state) {
    presenterDue = 0;
    for (auto _ : state) {
        for (int i = 0; i < checksPerIteration; ++i) servicePresenter();
    }
    state.SetItemsProcessed(state.iterations() * checksPerIteration);
}
BENCHMARK(dueCheck);

// A stand-in for one pass of a timed loop: the arithmetic, the STOP tests and
// the counter written at its place.
void runPasses(benchmark::State& state) {
    double angle = 0;
    int counter = 0;
    char text[16];
    for (auto _ : state) {
        checkStop();
        angle = std::sin(angle + 0.001);
        benchmark::DoNotOptimize(angle);
        checkStop();
        locate(6, 29);
        checkStop();
        setColor(7);
        std::snprintf(text, sizeof text, " %d ", counter);
        counter = (counter + 2) % 30002;
        checkStop();
        writeText(text);
    }
}

void timedLoopPass(benchmark::State& state) {
    drawScreen();
    presenterDue = 0;
    runPasses(state);
}
BENCHMARK(timedLoopPass);

// The same passes with the window open and its frame clock running: every
// frame shows a changed counter, so each tick composes and presents.
void timedLoopPassWithWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string whyNot;
    auto window = WindowPresenter::open({1, true}, whyNot);
    if (!window) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    setPresenter(std::move(window));
    drawScreen();
    runPasses(state);
    shutdownPresenter();
}
BENCHMARK(timedLoopPassWithWindow)->MinTime(2.0);

// Collects the figures to print the ratio after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || tarvenox::bench::runFailed(run)) continue;
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find("/min_time:"));
            nanoseconds[name] = run.GetAdjustedRealTime() * nanosecondsPer(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;

private:
    static double nanosecondsPer(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond: return 1e9;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kMicrosecond: return 1e3;
            default: return 1;
        }
    }
};

}  // namespace
}  // namespace tarvenox

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tarvenox::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nfloor: the stand-in pass with no presenter (timedLoopPass), measured in the same run\n");
    const auto& ns = reporter.nanoseconds;
    if (ns.count("dueCheck") && ns.count("timedLoopPass")) {
        const double check = ns.at("dueCheck") / tarvenox::checksPerIteration;
        const double pass = ns.at("timedLoopPass");
        std::printf("due-check %.3f ns, timed-loop pass %.1f ns: %.3f %% of a pass (goal: under 2 %%)\n", check,
                    pass, 100.0 * check / pass);
    }
    if (ns.count("timedLoopPassWithWindow") && ns.count("timedLoopPass")) {
        std::printf("a pass with the window presenting at its own rate: %.1f ns, %+.1f %%\n",
                    ns.at("timedLoopPassWithWindow"),
                    100.0 * (ns.at("timedLoopPassWithWindow") / ns.at("timedLoopPass") - 1));
    }
    for (const char* frame : {"composeAndPresent/1", "composeAndPresent/2"}) {
        if (ns.count(frame) && ns.count("timedLoopPass")) {
            std::printf("%s: %.1f us, %.0f passes' worth; at 60 frames a second %.2f %% of the time\n", frame,
                        ns.at(frame) / 1e3, ns.at(frame) / ns.at("timedLoopPass"), ns.at(frame) * 60 / 1e7);
        }
    }
    benchmark::Shutdown();
    return 0;
}

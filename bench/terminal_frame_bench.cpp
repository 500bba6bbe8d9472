// SPDX-License-Identifier: MIT
// The terminal presenter's cost per frame, on a pseudo-terminal drained by a
// thread: the counter changing (a pass of the sine test's loop in the
// program's own state, support/loop_state.h, then a frame), the
// graph appearing (the largest frame inside a timed span), and a service
// call with nothing changed. share_at_60Hz is the part of each second that
// frames of this kind take at the frame clock's rate.
#include <benchmark/benchmark.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "steps/color_table.h"
#include "app/main_screen.h"
#include "measurement/comparison_graph.h"
#include "measurement/measurement_variables.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"
#include "platform/terminal/terminal_presenter.h"
#include "ratio_reporter.h"
#include "support/loop_state.h"

namespace tarvenox {
namespace {

// A pseudo-terminal of 80 by 25 whose master side a thread keeps reading, so that a presenter
// writing to the slave does not stall on a full buffer. It owns both descriptors and the thread.
class PseudoTerminal {
public:
    PseudoTerminal() {
        struct winsize size {};
        size.ws_col = 80;
        size.ws_row = 25;
        // On failure both descriptors stay -1 and no thread starts; the checks in the destructor
        // then leave nothing to close or join.
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        drain_ = std::thread([this] {
            char buffer[65536];
            while (!stop_) {
                const ssize_t got = read(master_, buffer, sizeof buffer);
                if (got <= 0) break;
                bytes_ += static_cast<std::size_t>(got);
            }
        });
    }
    // The order matters: setting stop_ cannot wake a thread blocked in read, but closing the last
    // slave descriptor can. Only after the join is the master closed, since the thread reads from
    // it until then.
    ~PseudoTerminal() {
        stop_ = true;
        if (slave_ >= 0) close(slave_);
        if (drain_.joinable()) drain_.join();
        if (master_ >= 0) close(master_);
    }
    int slave() const { return slave_; }
    std::size_t bytes() const { return bytes_; }

private:
    int master_ = -1, slave_ = -1;
    std::thread drain_;
    std::atomic<bool> stop_{false};
    // Added to by the drain thread and read by the benchmark thread, hence atomic.
    std::atomic<std::size_t> bytes_{0};
};

// Returns null after marking the benchmark as skipped, so callers must check before drawing.
// Callers declare the terminal before the presenter, so that the presenter is destroyed first.
std::unique_ptr<TerminalPresenter> openOn(const PseudoTerminal& pty, benchmark::State& state) {
    TerminalPresenter::Options options;
    options.outputFd = pty.slave();
    options.inputFd = -1;
    options.style = TerminalStyle{ColourDepth::indexed256, true};
    options.frameClock = false;
    std::string whyNot;
    auto presenter = TerminalPresenter::open(options, whyNot);
    if (!presenter) state.SkipWithError(whyNot.c_str());
    return presenter;
}

void mainScreen() {
    setScreenMode(88, 3, absent, absent, 1);
    setCursorVisible(0);
    fillColourTable();
    drawMainScreen();
}

// Each timed iteration is a loop pass and the frame that shows it. An empty string from prepare or
// finish means success.
void counterFrame(benchmark::State& state) {
    using loopState::TimedTest;
    if (const std::string wrong = loopState::prepare(TimedTest::sine, ArithmeticMode::coprocessor); !wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
    }
    PseudoTerminal pty;
    auto presenter = openOn(pty, state);
    if (!presenter) return;
    // The first frame is drawn ahead of the byte count and the timing, so neither starts with a
    // whole screen.
    presenter->drawNow();
    const std::size_t before = pty.bytes();
    for (auto _ : state) {
        loopState::runPass(TimedTest::sine);
        presenter->drawNow();
    }
    if (const std::string wrong = loopState::finish(TimedTest::sine); !wrong.empty()) state.SkipWithError(wrong.c_str());
    // The rate is iterations / 60 over the elapsed time, then inverted, which leaves time per
    // frame times 60: a frame of 100 microseconds gives 0.006.
    state.counters["share_at_60Hz"] = benchmark::Counter(1.0 / 60, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
    presenter->shutdown();
    // Gives the drain thread time to read the last output before the bytes are counted.
    usleep(20000);
    state.counters["bytes_per_frame"] =
        static_cast<double>(pty.bytes() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(counterFrame)->Unit(benchmark::kMicrosecond);

// Iterations alternate between drawing the graph and blanking its area, so the time and bytes per
// frame are means over both kinds of frame.
void graphFrame(benchmark::State& state) {
    PseudoTerminal pty;
    auto presenter = openOn(pty, state);
    if (!presenter) return;
    mainScreen();
    trigonometricReferenceSeconds = singleFromFloat(22.0f);
    presenter->drawNow();
    const std::size_t before = pty.bytes();
    bool shown = false;
    for (auto _ : state) {
        // Changes to the screen model stay outside the timing; only drawNow is measured.
        state.PauseTiming();
        if (shown) {
            fillBox(0, 160, 639, 370, 0);
            for (int row = 11; row <= 23; ++row) {
                locate(static_cast<std::int16_t>(row), 1);
                setColor(0);
                writeText("                                                                                ");
            }
        } else {
            drawComparisonGraph();
        }
        shown = !shown;
        state.ResumeTiming();
        presenter->drawNow();
    }
    state.counters["share_at_60Hz"] = benchmark::Counter(1.0 / 60, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
    presenter->shutdown();
    usleep(20000);
    state.counters["bytes_per_frame"] =
        static_cast<double>(pty.bytes() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(graphFrame)->Unit(benchmark::kMicrosecond);

void idleService(benchmark::State& state) {
    PseudoTerminal pty;
    auto presenter = openOn(pty, state);
    if (!presenter) return;
    mainScreen();
    // Brings the terminal up to date, so the loop's service calls find no screen change.
    presenter->drawNow();
    for (auto _ : state) presenter->service();
    presenter->shutdown();
}
BENCHMARK(idleService)->Unit(benchmark::kNanosecond);

// The figures go unused because no pair is compared here; the parameter is there for the signature
// runWithSummary takes.
void summary(const bench::Figures&) {
    std::printf("\nno floor: a frame's cost has no smaller honest peer here; share_at_60Hz is the part of each\n"
                "second such frames take at the frame rate, against the whole second\n");
}

}  // namespace
}  // namespace tarvenox

int main(int argc, char** argv) { return tarvenox::bench::runWithSummary(argc, argv, &tarvenox::summary); }

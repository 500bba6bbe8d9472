// SPDX-License-Identifier: MIT
// Whole runs of the program: headless (keys from a pipe) against the same
// runs in a tmux pane with the terminal presenter, alternating in the same
// process. The timed spans come from the result report (TARVENOX_REPORT);
// the counters give the median span of each test both ways and the ratio
// terminal / headless (goal: at most 1.10).
//
// TARVENOX_BENCH_RUNS sets the measurement runs per program start (10);
// TARVENOX_BINARY the program (default: tarvenox beside the bench folder).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <memory>
#include <vector>

#include "ratio_reporter.h"
#include "support/child_process.h"
#include "support/median.h"
#include "support/tmux_server.h"

namespace {

namespace fs = std::filesystem;


struct Spans {
    std::vector<double> sine, squareRoot;  // milliseconds
};

// The report's lines: "test":"sine" ... "nanoseconds":N.
void readSpans(const fs::path& report, Spans& spans) {
    std::ifstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t at = line.find("\"nanoseconds\":");
        if (at == std::string::npos) continue;
        const double ms = std::atof(line.c_str() + at + 14) / 1e6;
        if (line.find("\"test\":\"sine\"") != std::string::npos) spans.sine.push_back(ms);
        else if (line.find("\"test\":\"squareRoot\"") != std::string::npos) spans.squareRoot.push_back(ms);
    }
}

using e2e::median;
using e2e::programPath;

// Longer than a run with its screens, so each key waits for its screen.
constexpr std::chrono::milliseconds keyGap{60};

int runsPerStart() {
    const char* setting = std::getenv("TARVENOX_BENCH_RUNS");
    const int n = setting != nullptr ? std::atoi(setting) : 0;
    return n > 0 ? n : 10;
}

class Runs {
public:
    explicit Runs(const char* unitSetting) : unit_(unitSetting) {
        folder_ = fs::temp_directory_path() / ("tarvenox-run-bench-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        server_ = std::make_unique<e2e::TmuxServer>(folder_);
    }
    ~Runs() {
        server_.reset();
        fs::remove_all(folder_);
    }

    // Return then Return again (result screen, main screen) per run, then
    // Escape, one key every keyGap: a program that waited for its key starts
    // a run otherwise than one that finds it waiting, so both ways get their
    // keys alike.
    bool headless(int runs) {
        const fs::path report = folder_ / "headless.jsonl";
        std::vector<std::string> settings = {"TARVENOX_DISPLAY=none", "TARVENOX_REPORT=" + report.string()};
        if (unit_ == "NO87=1") settings.push_back(unit_);
        e2e::SpawnOptions options = e2e::options(settings);
        options.output = e2e::Stream::discard;
        e2e::Spawned child = e2e::spawn(options);
        if (child.pid < 0) return false;
        for (int i = 0; i < 2 * runs; ++i) {
            std::this_thread::sleep_for(keyGap);
            e2e::send(child, "\r");
        }
        std::this_thread::sleep_for(keyGap);
        e2e::send(child, "\033");
        const e2e::Ended ended = e2e::finish(child);
        const bool ok = ended.inTime && ended.exitCode == 0;
        readSpans(report, headlessSpans);
        fs::remove(report);
        return ok;
    }

    // The same keys typed into the pane.
    bool inTmux(int runs) {
        const fs::path report = folder_ / "terminal.jsonl";
        const fs::path done = folder_ / "done";
        fs::remove(done);
        std::ofstream(folder_ / "pane.sh") << "env " << unit_ << " TARVENOX_DISPLAY=terminal TARVENOX_REPORT='"
                                           << report.string() << "' '" << programPath() << "'\n"
                                           << "echo $? > '" << done.string() << "'\nsleep 600\n";
        // A fresh server each time: one still going down refuses new sessions.
        server_->restart();
        if (!server_->startPane(80, 25, "sh " + (folder_ / "pane.sh").string())) return false;
        // The main screen first, so no key is lost before raw mode.
        if (!waitUntil([&] { return server_->run("capture-pane -p -t pane").find("Ver1.50") != std::string::npos; }))
            return false;
        for (int i = 0; i < 2 * runs; ++i) {
            std::this_thread::sleep_for(keyGap);
            server_->sendKeys("Enter");
        }
        std::this_thread::sleep_for(keyGap);
        server_->sendKeys("Escape");
        const bool ended = waitUntil([&] { return fs::exists(done) && fs::file_size(done) > 0; });
        readSpans(report, terminalSpans);
        fs::remove(report);
        return ended;
    }

    Spans headlessSpans, terminalSpans;

private:
    template <class Condition>
    static bool waitUntil(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string unit_;
    fs::path folder_;
    std::unique_ptr<e2e::TmuxServer> server_;
};

void wholeRuns(benchmark::State& state, const char* unitSetting) {
    if (!e2e::haveTmux()) {
        state.SkipWithError("tmux is not installed");
        return;
    }
    Runs runs(unitSetting);
    const int perStart = runsPerStart();
    for (auto _ : state) {
        if (!runs.headless(perStart) || !runs.inTmux(perStart)) {
            state.SkipWithError("a run did not end normally");
            return;
        }
    }
    const double hs = median(runs.headlessSpans.sine), ts = median(runs.terminalSpans.sine);
    const double hq = median(runs.headlessSpans.squareRoot), tq = median(runs.terminalSpans.squareRoot);
    state.counters["headless_sine_ms"] = hs;
    state.counters["terminal_sine_ms"] = ts;
    state.counters["sine_ratio"] = hs > 0 ? ts / hs : 0;
    state.counters["headless_sqrt_ms"] = hq;
    state.counters["terminal_sqrt_ms"] = tq;
    state.counters["sqrt_ratio"] = hq > 0 ? tq / hq : 0;
    state.counters["spans_each_way"] = static_cast<double>(runs.headlessSpans.sine.size());
}

void BM_wholeRunsCoprocessor(benchmark::State& state) { wholeRuns(state, "-u NO87"); }
void BM_wholeRunsSoftware(benchmark::State& state) { wholeRuns(state, "NO87=1"); }

BENCHMARK(BM_wholeRunsCoprocessor)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_wholeRunsSoftware)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void summary(const tarvenox::bench::Figures&) {
    std::printf("\nfloor: the same runs headless, keys from a pipe, alternating with the terminal runs "
                "(sine_ratio, sqrt_ratio)\n");
}

}  // namespace

int main(int argc, char** argv) { return tarvenox::bench::runWithSummary(argc, argv, &summary); }

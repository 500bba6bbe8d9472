// SPDX-License-Identifier: MIT
// The main screen waiting for a key: how often the whole program wakes up
// and how much of a processor it takes while nothing happens, measured from
// outside over one idle second, after its first screen is shown.
//  - headless, keys from a pipe held open: goal 0 wake-ups, at most
//    0.003 processor seconds per second;
//  - headless at a pseudo-terminal (raw keys): goal 0 wake-ups;
//  - the terminal presenter in a pseudo-terminal: goal at most its frame
//    rate (60) of wake-ups;
//  - the window, keys from a pipe, when DISPLAY is set (xvfb-run): goal at
//    most its frame rate (60).
// wakeups_per_s counts every thread of the process (a window's renderer
// has threads of its own), loop_wakeups_per_s the main thread's alone.
// The floor of both figures is 0: a process blocked in a read. Each row also
// shows the time from a key (Escape) to the program's end, so that a
// program that sleeps through its keys cannot look good.
// TARVENOX_BINARY picks another build of the program (the one before a
// change, to compare in one sitting).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

enum Mode { headlessPipe, headlessTerminal, terminalPresenter, windowPresenter };
constexpr double goalWakeups[] = {0, 0, 60, 60};
const char* const modeNames[] = {"headless, keys from a pipe", "headless, raw terminal",
                                 "terminal presenter, 60 frames a second", "window, 60 frames a second"};

bool pipedKeys(Mode mode) { return mode == headlessPipe || mode == windowPresenter; }
constexpr double goalCpuPerSecond = 0.003;
constexpr double idleSeconds = 1.0;

// Context switches of the main thread (the key loop's) and of all the
// process's threads: each is a wake-up.
struct Wakeups {
    long mainThread = 0;
    long all = 0;
};

Wakeups wakeups(pid_t pid) {
    Wakeups total;
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        const bool main = task.path().filename() == std::to_string(pid);
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.find("ctxt_switches:") == std::string::npos) continue;
            const long count = std::atol(line.c_str() + line.find(':') + 1);
            total.all += count;
            if (main) total.mainThread += count;
        }
    }
    return total;
}

double cpuSeconds(pid_t pid) {
    clockid_t clock;
    timespec now{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &now) != 0) return -1;
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

struct Figures {
    double wakeupsPerSecond = 0;
    double mainWakeupsPerSecond = 0;
    double cpuPerSecond = 0;
    double keyToEndMs = 0;
    bool ok = false;
};

// Reads whatever the program writes (a presenter must never wait on its
// terminal) until done() or the deadline; false at the deadline.
template <typename Done>
bool drainUntil(e2e::Spawned& child, Clock::time_point deadline, Done done) {
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        pollfd watch[2] = {{child.terminal, POLLIN, 0}, {child.errors, POLLIN, 0}};
        if (poll(watch, 2, 2) <= 0) continue;
        char buffer[4096];
        for (const pollfd& one : watch)
            if (one.fd >= 0 && (one.revents & POLLIN) != 0 && read(one.fd, buffer, sizeof buffer) < 0) continue;
    }
    return true;
}

Figures runIdle(Mode mode, const e2e::TempFolder& folder) {
    Figures figures;
    const char* display[] = {"none", "none", "terminal", "window"};
    std::vector<std::string> settings = {"TERM=xterm-256color", std::string("TARVENOX_DISPLAY=") + display[mode],
                                         "TARVENOX_CAPTURE=" + folder.path()};
    if (mode == windowPresenter) settings.push_back(std::string("DISPLAY=") + std::getenv("DISPLAY"));
    e2e::SpawnOptions options = e2e::options(settings);
    if (pipedKeys(mode)) {
        options.output = e2e::Stream::discard;  // the keys' pipe is held open
    } else {
        options.input = e2e::Stream::terminal;
        options.output = e2e::Stream::terminal;
    }
    e2e::Spawned child = e2e::spawn(options);
    if (child.pid < 0) return figures;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    drainUntil(child, deadline, [&] { return folder.has("0001.json"); });
    // The first frames drawn.
    const auto settled = Clock::now() + std::chrono::milliseconds(200);
    drainUntil(child, settled + std::chrono::seconds(1), [&] { return Clock::now() >= settled; });
    const Wakeups wakeupsBefore = wakeups(child.pid);
    const double cpuBefore = cpuSeconds(child.pid);
    const auto from = Clock::now();
    const auto idleEnd = from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(idleSeconds));
    drainUntil(child, idleEnd + std::chrono::seconds(1), [&] { return Clock::now() >= idleEnd; });
    const Wakeups wakeupsAfter = wakeups(child.pid);
    const double cpuAfter = cpuSeconds(child.pid);
    const double span = std::chrono::duration<double>(Clock::now() - from).count();
    figures.wakeupsPerSecond = (wakeupsAfter.all - wakeupsBefore.all) / span;
    figures.mainWakeupsPerSecond = (wakeupsAfter.mainThread - wakeupsBefore.mainThread) / span;
    figures.cpuPerSecond = (cpuAfter - cpuBefore) / span;

    const auto typed = Clock::now();
    e2e::send(child, "\x1b");
    const e2e::Ended ended = e2e::finish(child, std::chrono::seconds(30));
    figures.keyToEndMs = std::chrono::duration<double, std::milli>(Clock::now() - typed).count();
    figures.ok = cpuBefore >= 0 && cpuAfter >= 0 && ended.inTime && ended.exitCode == 0;
    return figures;
}

void BM_IdleMainScreen(benchmark::State& state) {
    const Mode mode = static_cast<Mode>(state.range(0));
    state.SetLabel(modeNames[mode]);
    if (mode == windowPresenter && std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no DISPLAY: run under xvfb-run for the window's row");
        for (auto _ : state) {
        }
        return;
    }
    Figures sum;
    for (auto _ : state) {
        const e2e::TempFolder folder;
        const Figures one = runIdle(mode, folder);
        if (!one.ok) {
            state.SkipWithError("the program did not start, or did not end with exit code 0 on Escape");
            break;
        }
        sum.wakeupsPerSecond += one.wakeupsPerSecond;
        sum.mainWakeupsPerSecond += one.mainWakeupsPerSecond;
        sum.cpuPerSecond += one.cpuPerSecond;
        sum.keyToEndMs += one.keyToEndMs;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["wakeups_per_s"] = sum.wakeupsPerSecond / runs;
    state.counters["loop_wakeups_per_s"] = sum.mainWakeupsPerSecond / runs;
    state.counters["wakeups_goal"] = goalWakeups[mode];
    state.counters["cpu_s_per_s"] = sum.cpuPerSecond / runs;
    // At most 1 meets the goal.
    state.counters["cpu_goal_ratio"] = sum.cpuPerSecond / runs / goalCpuPerSecond;
    state.counters["escape_to_end_ms"] = sum.keyToEndMs / runs;
}
BENCHMARK(BM_IdleMainScreen)
    ->Arg(headlessPipe)
    ->Arg(headlessTerminal)
    ->Arg(terminalPresenter)
    ->Arg(windowPresenter)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void summary(const tarvenox::bench::Figures&) {
    std::printf("\nno floor measured: the floor of a waiting program is 0 wake-ups, a process blocked in a read;\n"
                "each row's goal is in its counters\n");
}

}  // namespace

int main(int argc, char** argv) { return tarvenox::bench::runWithSummary(argc, argv, &summary); }

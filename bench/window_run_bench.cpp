// SPDX-License-Identifier: MIT
// Nanoseconds per pass with the window shown against headless, as the
// result report measures them: a headless and a window process alternate,
// each running the measurement RUNS times (default 1: every test counts);
// with more, a process's figure for a test is the mean of its runs, which
// keeps the cost of a frame that lands in one run. Every window figure is set against
// the median headless figure of the same test and against the mean of the
// headless processes just before and after it (the machine's drift taken
// out); the headless tests against their own median show the noise floor.
// Needs an X display (for example under xvfb-run -a).
//
// WINDOW_BENCH_CPUS=PROGRAM,WINDOW places the runs: the program's thread on
// processor PROGRAM, the window's thread and the threads it makes on WINDOW
// (the keys are written only after they are placed). Start the X server on
// WINDOW as well (taskset -c WINDOW Xvfb :N), so that only the program's
// thread runs on PROGRAM.
// Both kinds run without address randomisation, so that the layout of the
// program is the same in every process (WINDOW_BENCH_RANDOM_LAYOUT=1 keeps
// it random).
// Usage: window_run_bench [PROCESSES] [RUNS] [OTHER_PROGRAM...]
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "process_timing.h"

namespace {

namespace fs = std::filesystem;

struct PerPass {
    std::vector<double> sine, squareRoot;
};

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (double value : values) sum += value;
    return sum / static_cast<double>(values.size());
}

// The report's lines, read by their two fields of interest: one figure a
// process and test, the mean of its runs.
bool readReport(const std::string& path, PerPass& into) {
    std::ifstream in(path);
    std::string line;
    PerPass runs;
    while (std::getline(in, line)) {
        const auto at = line.find("\"nanosecondsPerPass\":");
        if (at == std::string::npos) return false;
        const double value = std::atof(line.c_str() + at + 21);
        (line.find("\"test\":\"sine\"") != std::string::npos ? runs.sine : runs.squareRoot).push_back(value);
    }
    if (runs.sine.empty() || runs.squareRoot.empty()) return false;
    into.sine.push_back(mean(runs.sine));
    into.squareRoot.push_back(mean(runs.squareRoot));
    return true;
}

struct Cpus {
    int program = -1, window = -1;
    bool placed() const { return program >= 0 && window >= 0; }
};

Cpus cpusSetting() {
    Cpus cpus;
    const char* setting = std::getenv("WINDOW_BENCH_CPUS");
    if (setting == nullptr || std::sscanf(setting, "%d,%d", &cpus.program, &cpus.window) != 2) return Cpus{};
    return cpus;
}

std::string threadName(const fs::path& task) {
    std::ifstream in(task / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// Every thread but the program's own moved to the window's processor: once
// the window's thread is there, the threads it makes are born there.
void placeWindowThreads(pid_t pid, int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto sweep = [&] {
        bool window = false;
        std::error_code error;
        for (const auto& task : fs::directory_iterator(tasks, error)) {
            const pid_t tid = std::atoi(task.path().filename().c_str());
            if (tid == pid) continue;
            window |= threadName(task.path()) == "tarvenox-window";
            sched_setaffinity(tid, sizeof set, &set);
        }
        return window;
    };
    while (!sweep() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    // Stragglers made before the window's thread was moved.
    for (int again = 0; again < 20; ++again) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sweep();
    }
}

bool runOnce(const std::string& program, bool window, const Cpus& cpus, const std::string& report, int runs,
             PerPass& into) {
    unlink(report.c_str());
    // Return starts a run, and another leaves its result screen.
    std::string keys(2 * runs - 1, '\r');
    keys += '\x1b';
    bench::Placement placement;
    placement.fixedLayout = std::getenv("WINDOW_BENCH_RANDOM_LAYOUT") == nullptr;
    if (cpus.placed()) {
        placement.cpus = {cpus.program};
        if (window) placement.started = [&](pid_t pid) { placeWindowThreads(pid, cpus.window); };
    }
    const char* display = window ? "window" : "none";
    const bench::Ran ran = bench::runProgram(
        {program}, {std::string("TARVENOX_DISPLAY=") + display, "TARVENOX_REPORT=" + report}, keys, placement);
    if (ran.nanoseconds < 0) std::fprintf(stderr, "%s (%s): %s\n", program.c_str(), display, ran.errors.c_str());
    return ran.nanoseconds >= 0 && readReport(report, into);
}

struct Worst {
    double ratio = 0;
    long over = 0;
    void take(double r) {
        ratio = std::max(ratio, r);
        over += r > 1.05;
    }
};

// One line a window process: its figure, the headless ones around it and
// the two ratios.
void compare(const char* test, const std::vector<double>& window, const std::vector<double>& headless) {
    const double floor = bench::median(headless);
    std::printf("  %s, ns/pass (headless median %.1f):\n", test, floor);
    std::printf("    %3s %10s %10s %10s %9s %9s\n", "no.", "headless", "window", "next hl", "w/median", "w/around");
    Worst byMedian, byAround, noise;
    std::vector<double> ratios;
    for (std::size_t i = 0; i < window.size(); ++i) {
        const double next = i + 1 < headless.size() ? headless[i + 1] : headless[i];
        const double around = (headless[i] + next) / 2;
        const double r1 = window[i] / floor, r2 = window[i] / around;
        byMedian.take(r1);
        ratios.push_back(r1);
        byAround.take(r2);
        std::printf("    %3zu %10.1f %10.1f %10.1f %9.3f %9.3f\n", i + 1, headless[i], window[i], next, r1, r2);
    }
    for (double value : headless) noise.take(value / floor);
    std::printf("    median ratio %.3f\n", bench::median(ratios));
    std::printf("    worst of %zu: %.3f against the median (%ld over 1.05), %.3f against the runs around "
                "(%ld over); goal: none over 1.05\n",
                window.size(), byMedian.ratio, byMedian.over, byAround.ratio, byAround.over);
    std::printf("    headless against its own median: worst %.3f (%ld over 1.05)\n", noise.ratio, noise.over);
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "no X display: run under xvfb-run -a\n");
        return 1;
    }
    const int processes = argc > 1 ? std::atoi(argv[1]) : 20;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 1;
    std::vector<std::string> programs = {bench::programPath()};
    for (int i = 3; i < argc; ++i) programs.push_back(argv[i]);
    const Cpus cpus = cpusSetting();
    // The bench itself mostly sleeps; it stays off the program's processor.
    if (cpus.placed()) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpus.window, &set);
        sched_setaffinity(0, sizeof set, &set);
        std::printf("placed: the program's thread on processor %d, the window's threads and this bench on %d\n",
                    cpus.program, cpus.window);
    } else {
        std::printf("not placed (WINDOW_BENCH_CPUS=PROGRAM,WINDOW places the threads)\n");
    }
    const std::string report = "/tmp/tarvenox-window-run-" + std::to_string(getpid()) + ".json";
    std::printf("floor: the same program headless, in alternating processes%s\n",
                std::getenv("WINDOW_BENCH_RANDOM_LAYOUT") ? "" : ", each without address randomisation");
    // The programs take turns too, so that a before and an after meet the
    // same moments of the machine.
    std::vector<PerPass> window(programs.size()), headless(programs.size());
    for (int process = 0; process < processes; ++process) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            if (!runOnce(programs[p], false, cpus, report, runs, headless[p]) ||
                !runOnce(programs[p], true, cpus, report, runs, window[p]))
                return 1;
        }
    }
    // The headless process after the last window one.
    for (std::size_t p = 0; p < programs.size(); ++p)
        if (!runOnce(programs[p], false, cpus, report, runs, headless[p])) return 1;
    unlink(report.c_str());
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::printf("%s, %d processes of %d runs each (figures: a process's mean):\n", programs[p].c_str(),
                    processes, runs);
        compare("sine", window[p].sine, headless[p].sine);
        compare("squareRoot", window[p].squareRoot, headless[p].squareRoot);
    }
    return 0;
}

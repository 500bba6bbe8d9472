// Nanoseconds per pass with the window shown against headless, as the
// result report measures them: processes of each kind alternate, each
// running the measurement RUNS times; every window test is set against the
// median headless figure of the same test. Needs an X display (for example
// under xvfb-run -a).
// Usage: window_run_bench [PROCESSES] [RUNS] [OTHER_PROGRAM...]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "process_timing.h"

namespace {

struct PerPass {
    std::vector<double> sine, squareRoot;
};

// The report's lines, read by their two fields of interest.
bool readReport(const std::string& path, PerPass& into) {
    std::ifstream in(path);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        const auto at = line.find("\"nanosecondsPerPass\":");
        if (at == std::string::npos) return false;
        const double value = std::atof(line.c_str() + at + 21);
        (line.find("\"test\":\"sine\"") != std::string::npos ? into.sine : into.squareRoot).push_back(value);
        ++lines;
    }
    return lines > 0;
}

bool runMany(const std::string& program, const char* display, int runs, const std::string& report, PerPass& into) {
    unlink(report.c_str());
    std::string keys(runs, '\r');
    keys += '\x1b';
    const bench::Ran ran =
        bench::runProgram({program}, {std::string("TARVENOX_DISPLAY=") + display, "TARVENOX_REPORT=" + report}, keys);
    if (ran.nanoseconds < 0) std::fprintf(stderr, "%s (%s): %s\n", program.c_str(), display, ran.errors.c_str());
    return ran.nanoseconds >= 0 && readReport(report, into);
}

void compare(const char* test, const std::vector<double>& window, const std::vector<double>& headless,
             const char* what = "window/headless") {
    const double floor = bench::median(headless);
    std::vector<double> ratios;
    for (double value : window) ratios.push_back(value / floor);
    const long over = std::count_if(ratios.begin(), ratios.end(), [](double r) { return r > 1.05; });
    std::printf("  %-10s headless median %7.1f ns/pass; %s median %.3f, worst %.3f, %ld of %zu over "
                "1.05 (goal: none)\n",
                test, floor, what, bench::median(ratios), *std::max_element(ratios.begin(), ratios.end()), over,
                ratios.size());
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
    const std::string report = "/tmp/tarvenox-window-run-" + std::to_string(getpid()) + ".json";
    std::printf("floor: the same program headless, in alternating processes\n");
    for (const std::string& program : programs) {
        PerPass window, headless;
        for (int process = 0; process < processes; ++process) {
            if (!runMany(program, "none", runs, report, headless) || !runMany(program, "window", runs, report, window))
                return 1;
        }
        unlink(report.c_str());
        std::printf("%s, %d processes of %d runs each:\n", program.c_str(), processes, runs);
        compare("sine", window.sine, headless.sine);
        compare("squareRoot", window.squareRoot, headless.squareRoot);
        // The machine's own noise: each headless test against the same median.
        std::printf(" headless against itself:\n");
        compare("sine", headless.sine, headless.sine, "headless/headless");
        compare("squareRoot", headless.squareRoot, headless.squareRoot, "headless/headless");
    }
    return 0;
}

// SPDX-License-Identifier: MIT
// Start-up as a user meets it: a headless run from its start to the main
// screen, answered at once with Escape, against the floor of a plain C++
// program linked to libpng, started the same way in the same rounds.
// Usage: startup_bench [ROUNDS] [OTHER_PROGRAM...] (another build to set
// beside this one, e.g. one from before a change).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "process_timing.h"

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    std::vector<std::string> programs = {bench::besideThisBench("png_floor"), bench::programPath()};
    for (int i = 2; i < argc; ++i) programs.push_back(argv[i]);
    std::vector<std::vector<double>> times(programs.size());
    const std::vector<std::string> headless = {"TARVENOX_DISPLAY=none"};
    // Alternating rounds: each program meets the same load.
    for (int round = 0; round < rounds + 5; ++round) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const bench::Ran ran = bench::runProgram({programs[p]}, headless, "\x1b");
            if (ran.nanoseconds < 0) {
                std::fprintf(stderr, "%s did not run: %s\n", programs[p].c_str(), ran.errors.c_str());
                return 1;
            }
            if (round >= 5) times[p].push_back(ran.nanoseconds);  // the first rounds fill the caches
        }
    }
    std::printf("floor: a plain C++ program linked to libpng, started and reaped the same way\n");
    const double floor = bench::median(times[0]);
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::printf("%-60s median %7.3f ms  x%.2f of the floor%s\n", programs[p].c_str(),
                    bench::median(times[p]) / 1e6, bench::median(times[p]) / floor,
                    p == 0 ? "" : "  (goal: at most x1.50)");
    }
    return 0;
}

// SPDX-License-Identifier: MIT
#pragma once
// Whole-process runs for the benchmarks: a program started the one way the
// tests start it (support/child_process.h), with some settings added to the
// caller's environment and its keys in a pipe, timed from the start to its
// reaped end.
#include <sys/types.h>
#include <time.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/median.h"

namespace bench {

using e2e::median;
using e2e::programPath;

struct Ran {
    double nanoseconds = -1;  // -1: could not be run or did not end with 0
    std::string errors;       // what it wrote to standard error
};

inline double monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e9 + now.tv_nsec;
}

// How a run is placed: the processors the program starts on (empty: the
// bench's own), its address layout fixed, and what to do once it runs,
// before its keys are written.
struct Placement {
    std::vector<int> cpus;
    std::function<void(pid_t)> started;
    bool fixedLayout = false;
};

// arguments[0] is the program. Keys must fit a pipe's buffer.
inline Ran runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& added,
                      const std::string& keys, const Placement& placement = {}) {
    Ran ran;
    e2e::SpawnOptions options = e2e::options(added, {arguments.begin() + 1, arguments.end()});
    options.program = arguments[0];
    options.wholeEnvironment = true;
    options.output = e2e::Stream::discard;
    options.cpus = placement.cpus;
    options.fixedLayout = placement.fixedLayout;
    const double start = monotonicNow();
    e2e::Spawned child = e2e::spawn(options);
    if (child.pid < 0) return ran;
    if (placement.started) placement.started(child.pid);
    e2e::send(child, keys);
    e2e::closeInput(child);
    const e2e::Ended ended = e2e::finish(child, std::chrono::seconds(600));
    const double end = monotonicNow();
    ran.errors = ended.errors;
    if (ended.inTime && ended.exitCode == 0) ran.nanoseconds = end - start;
    return ran;
}

inline std::string besideThisBench(const char* name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

}  // namespace bench

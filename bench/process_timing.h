#pragma once
// Whole-process runs for the benchmarks: a program started with some
// settings added to the environment and its keys in a pipe, timed from the
// start to its reaped end.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/personality.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct Ran {
    double nanoseconds = -1;  // -1: could not be run or did not end with 0
    std::string errors;       // what it wrote to standard error
};

inline double monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e9 + now.tv_nsec;
}

// The environment with each NAME=value of added set (replacing NAME).
inline std::vector<std::string> environmentWith(const std::vector<std::string>& added) {
    std::vector<std::string> out;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& setting : added) replaced |= setting.substr(0, setting.find('=')) == name;
        if (!replaced) out.push_back(text);
    }
    out.insert(out.end(), added.begin(), added.end());
    return out;
}

// How a run is placed: the processors the program starts on (empty: the
// bench's own), and what to do once it runs, before its keys are written.
struct Placement {
    std::vector<int> cpus;
    std::function<void(pid_t)> started;
    // Without address randomisation: the same binary can run its loops some
    // 20 % apart from one process to the next, by where its stack and
    // libraries happened to land.
    bool fixedLayout = false;
};

// Keys must fit a pipe's buffer: they are written before the start, or
// after placement.started when there is one.
inline Ran runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& added,
                      const std::string& keys, const Placement& placement = {}) {
    Ran ran;
    int in[2], err[2];
    if (pipe(in) != 0 || pipe(err) != 0) return ran;
    auto writeKeys = [&] {
        const bool whole = write(in[1], keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
        close(in[1]);
        return whole;
    };
    if (!placement.started && !writeKeys()) return ran;
    const std::vector<std::string> environment = environmentWith(added);
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, in[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addclose(&actions, err[1]);
    if (placement.started) posix_spawn_file_actions_addclose(&actions, in[1]);
    // The child takes the bench's processors with it at the spawn.
    cpu_set_t own, wanted;
    CPU_ZERO(&wanted);
    for (int cpu : placement.cpus) CPU_SET(cpu, &wanted);
    const bool place = !placement.cpus.empty() && sched_getaffinity(0, sizeof own, &own) == 0 &&
                       sched_setaffinity(0, sizeof wanted, &wanted) == 0;
    const int persona = personality(0xffffffff);
    const bool still = placement.fixedLayout && persona != -1 && personality(persona | ADDR_NO_RANDOMIZE) != -1;
    pid_t pid = 0;
    const double start = monotonicNow();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    if (place) sched_setaffinity(0, sizeof own, &own);
    if (still) personality(persona);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(err[1]);
    if (spawned != 0) {
        close(err[0]);
        if (placement.started) close(in[1]);
        return ran;
    }
    if (placement.started) {
        placement.started(pid);
        writeKeys();
    }
    char buffer[4096];
    for (ssize_t got; (got = read(err[0], buffer, sizeof buffer)) > 0;) ran.errors.append(buffer, got);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const double end = monotonicNow();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ran.nanoseconds = end - start;
    return ran;
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// TARVENOX_BINARY, or tarvenox beside the bench folder.
inline std::string programPath() {
    if (const char* setting = std::getenv("TARVENOX_BINARY")) return setting;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tarvenox").string();
}

inline std::string besideThisBench(const char* name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

}  // namespace bench

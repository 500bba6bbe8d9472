// The main screen waiting for a key: how often the whole program wakes up
// and how much of a processor it takes while nothing happens, measured from
// outside over one idle second, after its first screen is shown.
//  - headless, keys from a pipe held open: goal 0 wake-ups, at most
//    0.003 processor seconds per second;
//  - headless at a pseudo-terminal (raw keys): goal 0 wake-ups;
//  - the terminal presenter in a pseudo-terminal: goal at most its frame
//    rate (60) of wake-ups.
// The floor of both figures is 0: a process blocked in a read. Each row also
// shows the time from a key (Escape) to the program's end, so that a
// program that sleeps through its keys cannot look good.
// TARVENOX_BINARY picks another build of the program (the one before a
// change, to compare in one sitting).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

enum Mode { headlessPipe, headlessTerminal, terminalPresenter };
constexpr double goalWakeups[] = {0, 0, 60};
constexpr double goalCpuPerSecond = 0.003;
constexpr double idleSeconds = 1.0;

// TARVENOX_BINARY, or tarvenox beside the bench folder.
std::string programPath() {
    if (const char* setting = std::getenv("TARVENOX_BINARY")) return setting;
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tarvenox").string();
}

// Context switches of all the process's threads: each is a wake-up.
long wakeups(pid_t pid) {
    long total = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.find("ctxt_switches:") != std::string::npos) total += std::atol(line.c_str() + line.find(':') + 1);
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
    double cpuPerSecond = 0;
    double keyToEndMs = 0;
    bool ok = false;
};

// A pseudo-terminal's two ends; the child side named, to be opened there.
bool openTerminal(int& master, std::string& slaveName) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
    slaveName = ptsname(master);
    return true;
}

Figures runIdle(Mode mode, const std::string& folder) {
    Figures figures;
    fs::remove_all(folder);
    fs::create_directory(folder);
    const std::string program = programPath();
    int keys[2] = {-1, -1};  // [0] the child's input, [1] where the bench types
    std::string slaveName;
    if (mode == headlessPipe) {
        if (pipe(keys) != 0) return figures;
    } else if (!openTerminal(keys[1], slaveName)) {
        return figures;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        int sink = open("/dev/null", O_WRONLY);
        if (mode == headlessPipe) {
            dup2(keys[0], 0);
            dup2(sink, 1);
        } else {
            setsid();
            const int slave = open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
            dup2(slave, 0);
            dup2(slave, 1);
        }
        dup2(sink, 2);
        close(keys[1]);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("TERM", "xterm-256color", 1);
        setenv("TARVENOX_DISPLAY", mode == terminalPresenter ? "terminal" : "none", 1);
        setenv("TARVENOX_CAPTURE", folder.c_str(), 1);
        execl(program.c_str(), program.c_str(), nullptr);
        _exit(127);
    }
    if (keys[0] >= 0) close(keys[0]);
    // The terminal's output is read all along, so the program never waits on it.
    std::atomic<bool> reading{mode != headlessPipe};
    std::thread reader;
    if (reading) {
        reader = std::thread([&] {
            char buffer[4096];
            while (reading && read(keys[1], buffer, sizeof buffer) > 0) {
            }
        });
    }
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline && !fs::exists(folder + "/0001.json"))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the first frames drawn
    const long wakeupsBefore = wakeups(pid);
    const double cpuBefore = cpuSeconds(pid);
    const auto from = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const long wakeupsAfter = wakeups(pid);
    const double cpuAfter = cpuSeconds(pid);
    const double span = std::chrono::duration<double>(Clock::now() - from).count();
    figures.wakeupsPerSecond = (wakeupsAfter - wakeupsBefore) / span;
    figures.cpuPerSecond = (cpuAfter - cpuBefore) / span;

    const auto typed = Clock::now();
    const char escape = 27;
    [[maybe_unused]] ssize_t ignored = write(keys[1], &escape, 1);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0 && Clock::now() < deadline + std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    figures.keyToEndMs = std::chrono::duration<double, std::milli>(Clock::now() - typed).count();
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    figures.ok = cpuBefore >= 0 && cpuAfter >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    reading = false;
    close(keys[1]);  // ends the reader's read with an error
    if (reader.joinable()) reader.join();
    return figures;
}

void BM_IdleMainScreen(benchmark::State& state) {
    const Mode mode = static_cast<Mode>(state.range(0));
    const std::string folder = (fs::temp_directory_path() / ("tarvenox-idle-bench-" + std::to_string(getpid()))).string();
    Figures sum;
    for (auto _ : state) {
        const Figures one = runIdle(mode, folder);
        if (!one.ok) {
            state.SkipWithError("the program did not start, or did not end with exit code 0 on Escape");
            break;
        }
        sum.wakeupsPerSecond += one.wakeupsPerSecond;
        sum.cpuPerSecond += one.cpuPerSecond;
        sum.keyToEndMs += one.keyToEndMs;
    }
    fs::remove_all(folder);
    const double runs = static_cast<double>(state.iterations());
    state.counters["wakeups_per_s"] = sum.wakeupsPerSecond / runs;
    state.counters["wakeups_goal"] = goalWakeups[mode];
    state.counters["cpu_s_per_s"] = sum.cpuPerSecond / runs;
    // At most 1 meets the goal.
    state.counters["cpu_goal_ratio"] = sum.cpuPerSecond / runs / goalCpuPerSecond;
    state.counters["escape_to_end_ms"] = sum.keyToEndMs / runs;
    static const char* const names[] = {"headless, keys from a pipe", "headless, raw terminal",
                                        "terminal presenter, 60 frames a second"};
    state.SetLabel(names[mode]);
}
BENCHMARK(BM_IdleMainScreen)
    ->Arg(headlessPipe)
    ->Arg(headlessTerminal)
    ->Arg(terminalPresenter)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

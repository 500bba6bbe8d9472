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
#include <cstdio>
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

enum Mode { headlessPipe, headlessTerminal, terminalPresenter, windowPresenter };
constexpr double goalWakeups[] = {0, 0, 60, 60};
const char* const modeNames[] = {"headless, keys from a pipe", "headless, raw terminal",
                                 "terminal presenter, 60 frames a second", "window, 60 frames a second"};

bool pipedKeys(Mode mode) { return mode == headlessPipe || mode == windowPresenter; }
constexpr double goalCpuPerSecond = 0.003;
constexpr double idleSeconds = 1.0;

// TARVENOX_BINARY, or tarvenox beside the bench folder.
std::string programPath() {
    if (const char* setting = std::getenv("TARVENOX_BINARY")) return setting;
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tarvenox").string();
}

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
    if (pipedKeys(mode)) {
        if (pipe(keys) != 0) return figures;
    } else if (!openTerminal(keys[1], slaveName)) {
        return figures;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        int sink = open("/dev/null", O_WRONLY);
        if (pipedKeys(mode)) {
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
        if (mode != windowPresenter) unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("TERM", "xterm-256color", 1);
        const char* display[] = {"none", "none", "terminal", "window"};
        setenv("TARVENOX_DISPLAY", display[mode], 1);
        setenv("TARVENOX_CAPTURE", folder.c_str(), 1);
        execl(program.c_str(), program.c_str(), nullptr);
        _exit(127);
    }
    if (keys[0] >= 0) close(keys[0]);
    // The terminal's output is read all along, so the program never waits on it.
    std::atomic<bool> reading{!pipedKeys(mode)};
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
    const Wakeups wakeupsBefore = wakeups(pid);
    const double cpuBefore = cpuSeconds(pid);
    const auto from = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const Wakeups wakeupsAfter = wakeups(pid);
    const double cpuAfter = cpuSeconds(pid);
    const double span = std::chrono::duration<double>(Clock::now() - from).count();
    figures.wakeupsPerSecond = (wakeupsAfter.all - wakeupsBefore.all) / span;
    figures.mainWakeupsPerSecond = (wakeupsAfter.mainThread - wakeupsBefore.mainThread) / span;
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
    state.SetLabel(modeNames[mode]);
    if (mode == windowPresenter && std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no DISPLAY: run under xvfb-run for the window's row");
        for (auto _ : state) {
        }
        return;
    }
    const std::string folder = (fs::temp_directory_path() / ("tarvenox-idle-bench-" + std::to_string(getpid()))).string();
    Figures sum;
    for (auto _ : state) {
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
    fs::remove_all(folder);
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

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%s\n", "floor: the same program started and broken at once (its start-up and break taken out of the idle figure)");
    benchmark::Shutdown();
    return 0;
}

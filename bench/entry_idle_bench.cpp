// The main screen waiting for a key: how much of a processor the whole
// program takes while idle (the key loop gives the processor back between
// empty polls), against the same program ending at once.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

double cpuSeconds(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// TARVENOX_BINARY, or tarvenox beside the bench folder.
std::string programPath() {
    if (const char* setting = std::getenv("TARVENOX_BINARY")) return setting;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tarvenox").string();
}

// Runs the program with its input pipe held open for idleMilliseconds after
// its first capture, then breaks it; returns its processor seconds.
double runIdle(int idleMilliseconds, const std::string& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string program = programPath();
    int in[2];
    if (pipe(in) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        close(in[1]);
        int sink = open("/dev/null", O_WRONLY);
        dup2(sink, 1);
        setenv("TARVENOX_DISPLAY", "none", 1);
        setenv("TARVENOX_CAPTURE", folder.c_str(), 1);
        execl(program.c_str(), program.c_str(), nullptr);
        _exit(127);
    }
    close(in[0]);
    for (int wait = 0; wait < 10000 && !std::filesystem::exists(folder + "/0001.json"); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(idleMilliseconds));
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    close(in[1]);
    return cpuSeconds(usage);
}

void BM_IdleMainScreen(benchmark::State& state) {
    const int idle = static_cast<int>(state.range(0));
    const std::string folder = (std::filesystem::temp_directory_path() / "tarvenox-idle-bench").string();
    double idleCpu = 0, startCpu = 0;
    for (auto _ : state) {
        startCpu += runIdle(0, folder);
        idleCpu += runIdle(idle, folder);
    }
    std::filesystem::remove_all(folder);
    const double runs = static_cast<double>(state.iterations());
    // Processor seconds per idle second, start-up and break taken out.
    state.counters["cpu_per_idle_second"] = (idleCpu - startCpu) / runs / (idle / 1000.0);
    state.counters["startup_cpu_ms"] = startCpu / runs * 1000.0;
}
BENCHMARK(BM_IdleMainScreen)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%s\n", "floor: the same program started and broken at once (its start-up and break taken out of the idle figure)");
    benchmark::Shutdown();
    return 0;
}

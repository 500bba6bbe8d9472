// One pass's screen work of a timed loop against a bare copy of the same
// bytes and attributes into a cell array, and the cost of composing a frame.
// The goal: the pass's screen work at most 3 times the bare copy.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/screen/compose.h"
#include "platform/screen/display.h"
#include "platform/screen/screen_model.h"

namespace tarvenox {
namespace {

const std::string_view countText = " 30000 ";  // a number of the count column
const std::string_view kai = "\x89\xf1";       // 回

void prepare() {
    resetScreenModel();
    setScreenMode(88, 3, absent, absent, 1);
    setCursorVisible(0);
    clearScreen();
}

[[gnu::always_inline]] inline void passScreenWork() {
    locate(6, 28);
    setColor(7);
    writeText(countText);
    locate(6, 40);
    setColor(26);
    printText(kai);
}

void BM_PassScreenWork(benchmark::State& state) {
    prepare();
    for (auto _ : state) passScreenWork();
    benchmark::DoNotOptimize(screenModel().text[5][27]);
}
BENCHMARK(BM_PassScreenWork);

// The pass's operations one by one, to see where its time goes.
void BM_Locate(benchmark::State& state) {
    prepare();
    for (auto _ : state) locate(6, 28);
}
BENCHMARK(BM_Locate);

void BM_SetColor(benchmark::State& state) {
    prepare();
    for (auto _ : state) setColor(26);
}
BENCHMARK(BM_SetColor);

void BM_WriteNumberText(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        screenModel().cursor.column = 28;
        writeText(countText);
    }
}
BENCHMARK(BM_WriteNumberText);

void BM_PrintKai(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        screenModel().cursor.row = 6;
        screenModel().cursor.column = 40;
        printText(kai);
    }
}
BENCHMARK(BM_PrintKai);

TextPlane bareCells;

// The same cells written by hand: the text's bytes and the two attributes
// copied to their places, with the places and attributes as run-time values
// unknown to the compiler, but no checks, no wrapping and no calls.
struct BareCopy {
    TextCell white{};
    TextCell green{};
    int row = 6, numberColumn = 28, kaiColumn = 40;

    BareCopy() {
        green.colour = 2;
        green.blink = true;
        benchmark::DoNotOptimize(white);
        benchmark::DoNotOptimize(green);
    }

    // A value the compiler cannot see through (in a register).
    template <typename T>
    [[gnu::always_inline]] static T opaque(T value) {
        asm volatile("" : "+r"(value));
        return value;
    }

    [[gnu::always_inline]] inline void run() {
        const char* text = opaque(countText.data());
        const std::size_t length = opaque(countText.size());
        const char* wideText = opaque(kai.data());
        const int row = opaque(this->row), numberColumn = opaque(this->numberColumn);
        const int kaiColumn = opaque(this->kaiColumn);
        TextCell* cells = &bareCells[row - 1][numberColumn - 1];
        for (std::size_t i = 0; i < length; ++i) {
            cells[i] = white;
            cells[i].character = static_cast<std::uint8_t>(text[i]);
        }
        TextCell* wide = &bareCells[row - 1][kaiColumn - 1];
        const auto code = static_cast<std::uint16_t>(static_cast<std::uint8_t>(wideText[0]) << 8 |
                                                     static_cast<std::uint8_t>(wideText[1]));
        wide[0] = green;
        wide[0].character = code;
        wide[0].half = CellHalf::left;
        wide[1] = green;
        wide[1].character = code;
        wide[1].half = CellHalf::right;
        benchmark::ClobberMemory();
    }
};

void BM_BareCopy(benchmark::State& state) {
    BareCopy bare;
    for (auto _ : state) bare.run();
}
BENCHMARK(BM_BareCopy);

// Both in alternating rounds of one benchmark, so that a loaded machine
// slows them alike: the steadiest form of the ratio.
void BM_PassVersusBareCopy(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int passesPerRound = 1000;
    prepare();
    BareCopy bare;
    Clock::duration passTime{}, bareTime{};
    std::int64_t passes = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < passesPerRound; ++i) {
            passScreenWork();
            benchmark::ClobberMemory();
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < passesPerRound; ++i) bare.run();
        const auto t2 = Clock::now();
        passTime += t1 - t0;
        bareTime += t2 - t1;
        passes += passesPerRound;
    }
    const double passNs = std::chrono::duration<double, std::nano>(passTime).count() / passes;
    const double bareNs = std::chrono::duration<double, std::nano>(bareTime).count() / passes;
    state.counters["pass_ns"] = passNs;
    state.counters["bare_ns"] = bareNs;
    state.counters["ratio"] = passNs / bareNs;
}
BENCHMARK(BM_PassVersusBareCopy);

void BM_ComposeFrame(benchmark::State& state) {
    prepare();
    for (int r = 1; r <= 25; ++r) {
        locate(r, 1);
        setColor(r % 8, r % 3 == 0 ? 6 : 0);
        writeText(std::string(38, 'A') + std::string(20, '\x89').replace(1, 1, "\xf1"));
    }
    std::vector<std::uint8_t> frame(frameBytes);
    for (auto _ : state) {
        composeFrame(screenModel(), true, frame.data());
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

// Prints the ratio of the two pass figures after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (tarvenox::bench::runFailed(run)) continue;
            nanoseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
            const auto ratio = run.counters.find("ratio");
            if (ratio != run.counters.end()) ratios[run.benchmark_name()] = ratio->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nfloor: the same cells written by hand (the text's bytes and two attributes copied to\n"
                    "their places, places and attributes opaque to the compiler), no checks, no cursor, no calls\n");
        // With repetitions, the medians.
        const bool medians = nanoseconds.count("BM_PassScreenWork_median") != 0;
        const auto pass = nanoseconds.find(medians ? "BM_PassScreenWork_median" : "BM_PassScreenWork");
        const auto bare = nanoseconds.find(medians ? "BM_BareCopy_median" : "BM_BareCopy");
        if (pass != nanoseconds.end() && bare != nanoseconds.end() && bare->second > 0)
            std::printf("pass screen work / bare copy = %.2f (goal: at most 3)\n", pass->second / bare->second);
        const auto rounds = ratios.find(medians ? "BM_PassVersusBareCopy_median" : "BM_PassVersusBareCopy");
        if (rounds != ratios.end())
            std::printf("the same in alternating rounds = %.2f (goal: at most 3)\n", rounds->second);
    }

private:
    std::map<std::string, double> nanoseconds;
    std::map<std::string, double> ratios;
};

}  // namespace
}  // namespace tarvenox

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    tarvenox::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

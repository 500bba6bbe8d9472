// SPDX-License-Identifier: MIT
#pragma once
// The benchmarks' one reporter: the usual table, then what each benchmark
// makes of the figures it kept (its floor and its ratios), so every
// benchmark prints its ratios the same way.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tarvenox::bench {

// Whether a run failed or was skipped: the library's 1.8 replaced the run's
// error_occurred with skipped, and Debian 12 and 13 ship one of each.
template <class BenchmarkRun>
bool runFailed(const BenchmarkRun& run) {
    if constexpr (requires { run.skipped; }) return static_cast<int>(run.skipped) != 0;
    else return run.error_occurred;
}

struct RunFigures {
    double realNs = 0;  // adjusted real time per iteration, in nanoseconds
    double cpuNs = 0;   // adjusted CPU time per iteration, in nanoseconds
    std::map<std::string, double> counters;
    // A counter, 0 when the run has none.
    double counter(const std::string& name) const {
        const auto found = counters.find(name);
        return found == counters.end() ? 0.0 : double(found->second);
    }
};

// By benchmark name (without its "/min_time:" part); runs that failed are
// left out.
using Figures = std::map<std::string, RunFigures>;
using Summary = std::function<void(const Figures&)>;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(Summary summary) : summary_(std::move(summary)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (runFailed(run)) continue;
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find("/min_time:"));
            RunFigures& figures = figures_[name];
            const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            figures.realNs = run.GetAdjustedRealTime() * toNs;
            figures.cpuNs = run.GetAdjustedCPUTime() * toNs;
            for (const auto& [name, value] : run.counters) figures.counters[name] = value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        summary_(figures_);
    }

private:
    Summary summary_;
    Figures figures_;
};

// a / b of two runs' real times, 0 when either is missing.
inline double ratioOf(const Figures& figures, const std::string& a, const std::string& b) {
    const auto x = figures.find(a), y = figures.find(b);
    return x != figures.end() && y != figures.end() && y->second.realNs > 0 ? x->second.realNs / y->second.realNs : 0.0;
}

// The benchmarks named on the command line, then the summary. The exit code
// for main.
inline int runWithSummary(int argc, char** argv, Summary summary) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(summary));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace tarvenox::bench

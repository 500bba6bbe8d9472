// SPDX-License-Identifier: MIT
#pragma once
// The benchmarks' figure per operation of a timed loop, from the cycle
// counter (bench_cycles.h) and the loop's own time.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_cycles.h"

namespace tarvenox::bench {

// Cycles and nanoseconds per operation of the loop that just ran.
class PerOperation {
public:
    explicit PerOperation(benchmark::State& state) : state_(state), start_(bench::cycleCounter().cycles()) {}
    void finish(int operationsPerIteration) {
        const double operations = double(state_.iterations()) * operationsPerIteration;
        const std::uint64_t cycles = bench::cycleCounter().cycles() - start_;
        state_.counters["ns_per_op"] =
            benchmark::Counter(operations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        if (bench::cycleCounter().available()) state_.counters["cycles_per_op"] = double(cycles) / operations;
    }

private:
    benchmark::State& state_;
    std::uint64_t start_;
};

}  // namespace tarvenox::bench

// SPDX-License-Identifier: MIT
// The software square root beside the x87 with the value kept in a
// register, in cycles per root. As the program takes it, of a loaded single:
// a stream of varied singles, none a square (throughput), and the same
// stream made to wait on each root (latency). And of full significands, with
// a multiply by a varied single after each root, so that a chain wanders
// over inexact values and never settles (one chain, or four interleaved).
//
// The floor: the bare x87 instructions on the register stack, FLDS and
// FSQRT for a single, FSQRT and FMULS for the chains (FXCH between four);
// the wait of the single's latency is an FMUL by zero and an FADDS of the
// single on the x87, an AND and an OR on the single's bits in software.
#define TARVENOX_UNIT_SOFTWARE
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "per_operation.h"
#include "platform/arith/arithmetic.h"
#include "platform/arith/native_checked.h"
#include "platform/arith/software_unit.h"
#include "platform/arith/unit_choice.h"
#include "ratio_reporter.h"

namespace tarvenox {
namespace {

using bench::PerOperation;
// Singles of both exponent parities over 2^-8..2^8 with random fractions,
// none a square (a square's root would be exact); and factors in [1.5, 2.5)
// that keep a root-and-multiply chain near [2, 6.5] without settling.
constexpr int tableSize = 64;
struct RootTables {
    std::uint32_t operands[tableSize];
    std::uint32_t factors[tableSize];
};
const RootTables& rootTables() {
    static const RootTables tables = [] {
        RootTables t{};
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        const auto next = [&] { return std::uint32_t((state = state * 6364136223846793005ull + 1442695040888963407ull) >> 33); };
        for (int i = 0; i < tableSize; ++i) {
            for (;;) {
                t.operands[i] = ((119 + next() % 17) << 23) | (next() & 0x7FFFFF);
                software::statusFlags = 0;
                software::squareRoot(software::load(Single{t.operands[i]}));
                if (software::statusFlags & software::format::precisionFlag) break;
            }
            t.factors[i] = singleFromFloat(1.5f + float(next() % 1000) / 1000.0f).bits;
        }
        software::statusFlags = 0;
        return t;
    }();
    return tables;
}


WorkingValue startValue(int chain = 0) {
    software::statusFlags = 0;
    const float starts[] = {10.0f, 11.0f, 12.0f, 13.0f};
    return software::divide(software::load(singleFromFloat(starts[chain])), singleFromFloat(3.0f));
}

long double nativeStart(int chain = 0) { return unit::nativeOf(startValue(chain)); }

void x87RootThroughput(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::coprocessor);
    const std::uint32_t* operands = rootTables().operands;
    PerOperation measure(state);
    for (auto _ : state) {
        long i = 0;
        asm volatile("1:\n\tflds (%[p],%[i],4)\n\tfsqrt\n\tfstp %%st(0)\n\tinc %[i]\n\tcmp %[size], %[i]\n\tjne 1b"
                     : [i] "+r"(i)
                     : [p] "r"(operands), [size] "i"(tableSize), "m"(*(const std::uint32_t(*)[tableSize])operands)
                     : "cc", "st");
    }
    measure.finish(tableSize);
    resetArithmeticUnit();
}
void softwareRootThroughput(benchmark::State& state) {
    const std::uint32_t* operands = rootTables().operands;
    PerOperation measure(state);
    for (auto _ : state) {
        for (int i = 0; i < tableSize; ++i) {
            WorkingValue root = software::squareRoot(software::load(Single{operands[i]}));
            benchmark::DoNotOptimize(root);
        }
    }
    measure.finish(tableSize);
}
void x87RootLatency(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::coprocessor);
    const std::uint32_t* operands = rootTables().operands;
    long double x = 1.0L, zero = 0.0L;
    PerOperation measure(state);
    for (auto _ : state) {
        long i = 0;
        // ST(0) the root, ST(1) zero: the next single waits on the root.
        asm volatile("fldt %[z]\n\tfldt %[x]\n"
                     "1:\n\tfmul %%st(1), %%st\n\tfadds (%[p],%[i],4)\n\tfsqrt\n\t"
                     "inc %[i]\n\tcmp %[size], %[i]\n\tjne 1b\n\tfstpt %[x]\n\tfstp %%st(0)"
                     : [x] "+m"(x), [i] "+r"(i)
                     : [z] "m"(zero), [p] "r"(operands), [size] "i"(tableSize),
                       "m"(*(const std::uint32_t(*)[tableSize])operands)
                     : "cc", "st", "st(1)");
    }
    measure.finish(tableSize);
    benchmark::DoNotOptimize(x);
    resetArithmeticUnit();
}
void softwareRootLatency(benchmark::State& state) {
    const std::uint32_t* operands = rootTables().operands;
    std::uint32_t wait = 0;
    asm volatile("" : "+r"(wait));  // zero, unknown to the compiler
    WorkingValue root = software::load(Single{operands[0]});
    PerOperation measure(state);
    for (auto _ : state) {
        for (int i = 0; i < tableSize; ++i)
            root = software::squareRoot(software::load(Single{operands[i] | (std::uint32_t(root.significand) & wait)}));
    }
    measure.finish(tableSize);
    benchmark::DoNotOptimize(root);
}
BENCHMARK(x87RootLatency)->Name("squareRoot/latency/x87");
BENCHMARK(softwareRootLatency)->Name("squareRoot/latency/software");
BENCHMARK(x87RootThroughput)->Name("squareRoot/throughput/x87");
BENCHMARK(softwareRootThroughput)->Name("squareRoot/throughput/software");

// Root and multiply, x = sqrt(x) factor[i]: one chain, or four interleaved.
void x87RootMultiplyLatency(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::coprocessor);
    const std::uint32_t* factors = rootTables().factors;
    long double x = nativeStart();
    PerOperation measure(state);
    for (auto _ : state) {
        long i = 0;
        asm volatile("1:\n\tfsqrt\n\tfmuls (%[p],%[i],4)\n\tinc %[i]\n\tcmp %[size], %[i]\n\tjne 1b"
                     : "+t"(x), [i] "+r"(i)
                     : [p] "r"(factors), [size] "i"(tableSize), "m"(*(const std::uint32_t(*)[tableSize])factors)
                     : "cc");
    }
    measure.finish(tableSize);
    benchmark::DoNotOptimize(x);
    resetArithmeticUnit();
}
void x87RootMultiplyThroughput(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::coprocessor);
    const std::uint32_t* factors = rootTables().factors;
    long double v[4] = {nativeStart(0), nativeStart(1), nativeStart(2), nativeStart(3)};
    PerOperation measure(state);
    for (auto _ : state) {
        long i = 0;
#define ROOT_MULTIPLY "fsqrt\n\tfmuls (%[p],%[i],4)\n\t"
        asm volatile("fldt %[v0]\n\tfldt %[v1]\n\tfldt %[v2]\n\tfldt %[v3]\n"
                     "1:\n\t" ROOT_MULTIPLY "fxch %%st(1)\n\t" ROOT_MULTIPLY "fxch %%st(2)\n\t" ROOT_MULTIPLY
                     "fxch %%st(3)\n\t" ROOT_MULTIPLY "inc %[i]\n\tcmp %[size], %[i]\n\tjne 1b\n\t"
                     "fstpt %[v3]\n\tfstpt %[v2]\n\tfstpt %[v1]\n\tfstpt %[v0]"
                     : [v0] "+m"(v[0]), [v1] "+m"(v[1]), [v2] "+m"(v[2]), [v3] "+m"(v[3]), [i] "+r"(i)
                     : [p] "r"(factors), [size] "i"(tableSize), "m"(*(const std::uint32_t(*)[tableSize])factors)
                     : "cc", "st", "st(1)", "st(2)", "st(3)");
#undef ROOT_MULTIPLY
    }
    measure.finish(4 * tableSize);
    benchmark::DoNotOptimize(v);
    resetArithmeticUnit();
}
void softwareRootMultiplyLatency(benchmark::State& state) {
    const std::uint32_t* factors = rootTables().factors;
    WorkingValue x = startValue();
    PerOperation measure(state);
    for (auto _ : state) {
        for (int i = 0; i < tableSize; ++i) x = software::multiply(software::squareRoot(x), Single{factors[i]});
    }
    measure.finish(tableSize);
    benchmark::DoNotOptimize(x);
}
void softwareRootMultiplyThroughput(benchmark::State& state) {
    const std::uint32_t* factors = rootTables().factors;
    WorkingValue v0 = startValue(0), v1 = startValue(1), v2 = startValue(2), v3 = startValue(3);
    PerOperation measure(state);
    for (auto _ : state) {
        for (int i = 0; i < tableSize; ++i) {
            const Single factor{factors[i]};
            v0 = software::multiply(software::squareRoot(v0), factor);
            v1 = software::multiply(software::squareRoot(v1), factor);
            v2 = software::multiply(software::squareRoot(v2), factor);
            v3 = software::multiply(software::squareRoot(v3), factor);
        }
    }
    measure.finish(4 * tableSize);
    benchmark::DoNotOptimize(v0);
    benchmark::DoNotOptimize(v1);
    benchmark::DoNotOptimize(v2);
    benchmark::DoNotOptimize(v3);
}
BENCHMARK(x87RootMultiplyLatency)->Name("squareRoot+multiply/latency/x87");
BENCHMARK(softwareRootMultiplyLatency)->Name("squareRoot+multiply/latency/software");
BENCHMARK(x87RootMultiplyThroughput)->Name("squareRoot+multiply/throughput/x87");
BENCHMARK(softwareRootMultiplyThroughput)->Name("squareRoot+multiply/throughput/software");

void summary(const bench::Figures& figures) {
    const bool cycles = bench::cycleCounter().available();
    std::printf("\nfloor: FLDS+FSQRT of varied non-square singles on the x87 (latency: each waits on the last\n"
                "root through FMUL by zero+FADDS; software: AND+OR); FSQRT+FMULS for the chains\n");
    std::printf("%-20s %-11s %10s %10s %8s   (%s per root)\n", "operation", "kind", "x87", "software", "ratio",
                cycles ? "cycles" : "ns");
    for (const char* operation : {"squareRoot", "squareRoot+multiply"}) {
        for (const char* kind : {"latency", "throughput"}) {
            const std::string base = std::string(operation) + "/" + kind + "/";
            const auto native = figures.find(base + "x87");
            const auto software = figures.find(base + "software");
            if (native == figures.end() || software == figures.end()) continue;
            const auto figure = [&](const bench::RunFigures& run) {
                return cycles ? run.counter("cycles_per_op") : run.counter("ns_per_op") * 1e9;
            };
            const double x = figure(native->second), s = figure(software->second);
            std::printf("%-20s %-11s %10.2f %10.2f %8.2f\n", operation, kind, x, s, x > 0 ? s / x : 0);
        }
    }
}

}  // namespace
}  // namespace tarvenox

int main(int argc, char** argv) { return tarvenox::bench::runWithSummary(argc, argv, &tarvenox::summary); }

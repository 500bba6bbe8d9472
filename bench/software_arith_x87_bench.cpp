// SPDX-License-Identifier: MIT
// The software unit beside the x87 with the value kept in a register: cycles
// per operation, as latency (one dependent chain, each result the next
// step's operand) and as throughput (four independent chains interleaved),
// in the program's own operand form, working value op single: on streams of
// varying singles, each operation's left a working value loaded from a
// single (the form the number text and the program give), and, labelled
// "constant operands", on chains of fixed singles, where the decoding of
// the single and the divisor's reciprocal can be kept across steps. (The
// square root: software_root_x87_bench; the sine pass's arithmetic:
// pass_arithmetic_x87_bench.)
//
// The floor of every ratio: the bare x87 instruction on a value that never
// leaves the register stack (an asm loop of fadds/fmuls/fdivs, FXCH between
// the four chains), nothing else.
#define TARVENOX_UNIT_SOFTWARE
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "per_operation.h"
#include "platform/arith/arithmetic.h"
#include "platform/arith/native_checked.h"
#include "platform/arith/software_unit.h"
#include "platform/arith/unit_choice.h"
#include "ratio_reporter.h"

#if TARVENOX_SOFTFLOAT
extern "C" {
#include <softfloat.h>
}
#endif

namespace tarvenox {
namespace {

using bench::PerOperation;

// Keeps a chain's last value alive without taking its address: with its
// address taken the compiler keeps the value in memory for the whole loop,
// a store and a load in every step that the x87's chains do not have.
[[gnu::always_inline]] inline void keepValue(WorkingValue x) {
    // The empty asm only claims to read both parts in registers, so the compiler must have
    // computed them and, through them, the whole chain before them. No instruction is added.
    asm volatile("" : : "r"(x.significand), "r"(x.signExponent));
}

// Pairs whose product stays near 1, so a chain runs for ever on full
// significands: 3 x 0.33333334 and 1.0000001 x 0.9999999.
Single three = singleFromBits(0x40400000u);
// 11184811 / 2^25, a little above one third: 3 times it is 1 + 2^-25, so dividing by both lowers
// the value by only about 3 parts in 10^8.
Single third = singleFromBits(0x3EAAAAABu);
// 1 + 2^-23, the next single above 1.
Single up = singleFromBits(0x3F800001u);
// 1 - 2^-23, two singles below 1, as they lie 2^-24 apart there. Times the one above it gives 1 -
// 2^-46, so a multiply pair hardly moves the chain.
Single down = singleFromBits(0x3F7FFFFEu);

// The start of a chain, made by the software unit for both sides of a comparison. The flags are
// cleared before the division so that none from an earlier benchmark carries over. The chain
// number indexes four starts and must be 0 to 3.
WorkingValue startValue(int chain = 0) {
    software::statusFlags = 0;
    const float starts[] = {10.0f, 11.0f, 12.0f, 13.0f};
    return software::divide(software::load(singleFromFloat(starts[chain])), three);  // 3.333...
}

// The software unit's start value as a long double, so the x87 chain begins on the same number as
// the software chain it is compared with.
long double nativeStart(int chain = 0) { return unit::nativeOf(startValue(chain)); }

// Used as a template argument: the operation is picked by if constexpr, and no run-time choice
// sits inside a timed loop.
enum class Operation { add, multiply, divide };

// Pairs of steps in one benchmark iteration, not single operations: with two operations to a pair,
// one chain does 200. The library's own loop cost is spread over them.
constexpr int stepsPerIteration = 100;

// ---- x87, the value in ST(0) for the whole loop ----

// One chain: both steps of a pair on ST(0), stepsPerIteration pairs.
#define X87_LATENCY(first, second)                                                              \
    asm volatile("1:\n\t" first "\n\t" second "\n\tdecl %[n]\n\tjnz 1b"                         \
                 : "+t"(x), [n] "+r"(n)                                                          \
                 : [a] "m"(a), [b] "m"(b)                                                        \
                 : "cc")

// Four chains on ST(0)..ST(3): each step on ST(0), then FXCH brings the next.
#define X87_FOUR(step) step "\n\tfxch %%st(1)\n\t" step "\n\tfxch %%st(2)\n\t" step "\n\tfxch %%st(3)\n\t" step "\n\t"
// The four loads leave v3 in ST(0) and v0 in ST(3). Each X87_FOUR turns that order by one place
// (v3 v2 v1 v0 becomes v0 v3 v2 v1), so a pair turns it by two. An even number of pairs restores
// it: 100 pairs make 200 turns, a multiple of four, and each chain is stored back to its own slot.
// An odd count would swap chains between slots.
#define X87_THROUGHPUT(first, second)                                                           \
    asm volatile("fldt %[v0]\n\tfldt %[v1]\n\tfldt %[v2]\n\tfldt %[v3]\n"                       \
                 "1:\n\t" X87_FOUR(first) X87_FOUR(second) "decl %[n]\n\tjnz 1b\n\t"            \
                 "fstpt %[v3]\n\tfstpt %[v2]\n\tfstpt %[v1]\n\tfstpt %[v0]"                      \
                 : [v0] "+m"(v[0]), [v1] "+m"(v[1]), [v2] "+m"(v[2]), [v3] "+m"(v[3]), [n] "+r"(n) \
                 : [a] "m"(a), [b] "m"(b)                                                        \
                 : "cc", "st", "st(1)", "st(2)", "st(3)")

// The right operands of a pair's first and second step. The asm loops read them from memory as
// 32-bit singles.
struct Operands {
    Single a, b;
    int perPair;  // operations a pair of steps counts as
};

// The second step nearly undoes the first. For add both operands are the same, because the second
// step subtracts: x + up - up. The abort is reached only by a value outside the enum.
Operands operandsOf(Operation operation) {
    switch (operation) {
        case Operation::add: return {up, up, 2};
        case Operation::multiply: return {up, down, 2};
        case Operation::divide: return {three, third, 2};
    }
    std::abort();
}

// One dependent chain on the x87. The mode is selected before the start value is made, and the
// unit is reset only after the figures are taken, so neither is counted.
template <Operation operation>
void x87Latency(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::coprocessor);
    const Operands operands = operandsOf(operation);
    const Single a = operands.a, b = operands.b;
    long double x = nativeStart();
    // Built last before the loop and finished first after it: its cycle count runs from here, so
    // other work in between would be charged to the operations.
    PerOperation measure(state);
    for (auto _ : state) {
        // Set anew for each iteration, since the asm counts it down to zero and would wrap if
        // entered with zero.
        int n = stepsPerIteration;
        if constexpr (operation == Operation::add) X87_LATENCY("fadds %[a]", "fsubs %[b]");
        if constexpr (operation == Operation::multiply) X87_LATENCY("fmuls %[a]", "fmuls %[b]");
        if constexpr (operation == Operation::divide) X87_LATENCY("fdivs %[a]", "fdivs %[b]");
    }
    // 100 pairs of 2 make 200 operations per iteration.
    measure.finish(stepsPerIteration * operands.perPair);
    benchmark::DoNotOptimize(x);
    resetArithmeticUnit();
}

// As the latency form, but with four chains that do not wait on each other, so the processor can
// overlap their steps. The values go through memory once per iteration: four loads and four stores
// against 800 operations.
template <Operation operation>
void x87Throughput(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::coprocessor);
    const Operands operands = operandsOf(operation);
    const Single a = operands.a, b = operands.b;
    long double v[4] = {nativeStart(0), nativeStart(1), nativeStart(2), nativeStart(3)};
    PerOperation measure(state);
    for (auto _ : state) {
        int n = stepsPerIteration;
        if constexpr (operation == Operation::add) X87_THROUGHPUT("fadds %[a]", "fsubs %[b]");
        if constexpr (operation == Operation::multiply) X87_THROUGHPUT("fmuls %[a]", "fmuls %[b]");
        if constexpr (operation == Operation::divide) X87_THROUGHPUT("fdivs %[a]", "fdivs %[b]");
    }
    // 4 chains of 100 pairs of 2: 800 operations per iteration.
    measure.finish(4 * stepsPerIteration * operands.perPair);
    benchmark::DoNotOptimize(v);
    resetArithmeticUnit();
}

// ---- The software unit, called directly ----

template <Operation operation>
[[gnu::always_inline]] inline WorkingValue softwarePair(WorkingValue x) {
    // The same steps in the same order as the x87 loops, with the operands operandsOf gives. A
    // change to one side must be made on the other, or the ratio compares different work.
    if constexpr (operation == Operation::add) return software::subtract(software::add(x, up), up);
    if constexpr (operation == Operation::multiply) return software::multiply(software::multiply(x, up), down);
    if constexpr (operation == Operation::divide) return software::divide(software::divide(x, three), third);
}

// Each pair takes the result of the one before, so no step can start early. Nothing inside the
// loop forces the value to memory; the use after the loop is enough to keep the whole chain.
template <Operation operation>
void softwareLatency(benchmark::State& state) {
    WorkingValue x = startValue();
    PerOperation measure(state);
    for (auto _ : state) {
        for (int i = 0; i < stepsPerIteration; ++i) x = softwarePair<operation>(x);
    }
    measure.finish(stepsPerIteration * operandsOf(operation).perPair);
    keepValue(x);
}

// The four chains advance in turn within one loop body, as the x87's do between its FXCHs, so that
// steps of different chains can overlap.
template <Operation operation>
void softwareThroughput(benchmark::State& state) {
    WorkingValue v0 = startValue(0), v1 = startValue(1), v2 = startValue(2), v3 = startValue(3);
    PerOperation measure(state);
    for (auto _ : state) {
        for (int i = 0; i < stepsPerIteration; ++i) {
            v0 = softwarePair<operation>(v0);
            v1 = softwarePair<operation>(v1);
            v2 = softwarePair<operation>(v2);
            v3 = softwarePair<operation>(v3);
        }
    }
    measure.finish(4 * stepsPerIteration * operandsOf(operation).perPair);
    keepValue(v0);
    keepValue(v1);
    keepValue(v2);
    keepValue(v3);
}

// Registers the four variants under "label/kind/unit". The summary builds the same strings to find
// its figures, so a change to the pattern here must be made there too.
#define OPERATION_BENCHMARKS(name, operation)                                       \
    BENCHMARK(x87Latency<Operation::operation>)->Name(name "/latency/x87");          \
    BENCHMARK(softwareLatency<Operation::operation>)->Name(name "/latency/software"); \
    BENCHMARK(x87Throughput<Operation::operation>)->Name(name "/throughput/x87");    \
    BENCHMARK(softwareThroughput<Operation::operation>)->Name(name "/throughput/software")

// The labels must match the summary's list letter for letter; a pair that is not found there gets
// no row.
OPERATION_BENCHMARKS("add, constant", add);
OPERATION_BENCHMARKS("multiply, constant", multiply);
OPERATION_BENCHMARKS("divide, constant", divide);

// ---- Varying singles: load(a[i]) op b[i] ----

// Left operands over 2^-4..2^4 and right ones over [1, 2), random
// fractions: a chain of them never settles and stays in range.
constexpr int streamSize = 64;
// Held as raw bits four bytes apart: the asm indexes them with a scale of 4, and the software
// latency loop ORs into them before making a single.
struct Streams {
    std::uint32_t left[streamSize];
    std::uint32_t right[streamSize];
};
// Built on the first call and then shared, so both units work through the same operands. Callers
// fetch it before they start measuring, which keeps the building out of the figures.
const Streams& streams() {
    static const Streams made = [] {
        Streams t{};
        std::uint64_t state = 0x2545F4914F6CDD1Dull;
        const auto next = [&] {
            // A linear congruential generator modulo 2^64, by unsigned wrap-around. The shift
            // keeps the upper 31 bits, as the low bits of such a generator repeat after short
            // periods.
            return std::uint32_t((state = state * 6364136223846793005ull + 1442695040888963407ull) >> 33);
        };
        for (int i = 0; i < streamSize; ++i) {
            // The biased exponent runs from 123 to 131. A remainder of 0 gives 123 - 127 = -4, one
            // of 8 gives +4, so values lie from 1/16 to just under 32. The mask fills the 23
            // fraction bits.
            t.left[i] = ((123 + next() % 9) << 23) | (next() & 0x7FFFFF);
            t.right[i] = (127u << 23) | (next() & 0x7FFFFF);
        }
        return t;
    }();
    return made;
}

template <Operation operation>
[[gnu::always_inline]] inline WorkingValue softwareStep(std::uint32_t left, std::uint32_t right) {
    // There is a branch for multiply and divide only, so the stream benchmarks are to be
    // instantiated with these two.
    if constexpr (operation == Operation::multiply) return software::multiply(software::load(Single{left}), Single{right});
    if constexpr (operation == Operation::divide) return software::divide(software::load(Single{left}), Single{right});
}

// Independent operations: FLDS, the operation, FSTP.
template <Operation operation>
void x87StreamThroughput(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::coprocessor);
    const Streams& t = streams();
    PerOperation measure(state);
    for (auto _ : state) {
        // A long, because it serves as index register beside 64-bit base addresses. Each turn pops
        // its result, so the stack stays level, and the "m"(t) operand tells the compiler that the
        // asm reads the arrays behind the two pointers.
        long i = 0;
#define X87_STREAM(op)                                                                                         \
    asm volatile("1:\n\tflds (%[l],%[i],4)\n\t" op " (%[r],%[i],4)\n\tfstp %%st(0)\n\t"                    \
                 "inc %[i]\n\tcmp %[size], %[i]\n\tjne 1b"                                                    \
                 : [i] "+r"(i)                                                                                 \
                 : [l] "r"(t.left), [r] "r"(t.right), [size] "i"(streamSize), "m"(t)                           \
                 : "cc", "st")
        if constexpr (operation == Operation::multiply) X87_STREAM("fmuls");
        if constexpr (operation == Operation::divide) X87_STREAM("fdivs");
#undef X87_STREAM
    }
    measure.finish(streamSize);
    resetArithmeticUnit();
}
// No step uses an earlier result, so each one is handed to DoNotOptimize; otherwise the compiler
// could drop the unused work. The flags are cleared here because no start value is made.
template <Operation operation>
void softwareStreamThroughput(benchmark::State& state) {
    const Streams& t = streams();
    software::statusFlags = 0;
    PerOperation measure(state);
    for (auto _ : state) {
        for (int i = 0; i < streamSize; ++i) {
            WorkingValue x = softwareStep<operation>(t.left[i], t.right[i]);
            benchmark::DoNotOptimize(x);
        }
    }
    measure.finish(streamSize);
}
// Each left single waits on the last result: FMUL by zero and FADDS of the
// single on the x87, an AND and an OR on the single's bits in software.
template <Operation operation>
void x87StreamLatency(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::coprocessor);
    const Streams& t = streams();
    // With zero in ST(1), each step turns the last result into 0 and adds the next left single,
    // which gives that single exactly, but only once the last result is ready. This holds while
    // results are finite, and here they stay positive and below 64. Both extra instructions count
    // in the figure.
    long double x = 1.0L, zero = 0.0L;
    PerOperation measure(state);
    for (auto _ : state) {
        long i = 0;
#define X87_STREAM(op)                                                                                          \
    asm volatile("fldt %[z]\n\tfldt %[x]\n"                                                                     \
                 "1:\n\tfmul %%st(1), %%st\n\tfadds (%[l],%[i],4)\n\t" op " (%[r],%[i],4)\n\t"                  \
                 "inc %[i]\n\tcmp %[size], %[i]\n\tjne 1b\n\tfstpt %[x]\n\tfstp %%st(0)"                       \
                 : [x] "+m"(x), [i] "+r"(i)                                                                     \
                 : [z] "m"(zero), [l] "r"(t.left), [r] "r"(t.right), [size] "i"(streamSize), "m"(t)             \
                 : "cc", "st", "st(1)")
        if constexpr (operation == Operation::multiply) X87_STREAM("fmuls");
        if constexpr (operation == Operation::divide) X87_STREAM("fdivs");
#undef X87_STREAM
    }
    measure.finish(streamSize);
    benchmark::DoNotOptimize(x);
    resetArithmeticUnit();
}
template <Operation operation>
void softwareStreamLatency(benchmark::State& state) {
    const Streams& t = streams();
    software::statusFlags = 0;
    // The last significand ANDed with this is 0, and ORing 0 into the left single leaves it
    // unchanged, yet the processor must wait for that significand. If the compiler knew the zero,
    // it would remove both operations and the steps would become independent.
    std::uint32_t wait = 0;
    asm volatile("" : "+r"(wait));  // zero, unknown to the compiler
    // Only gives the first step something to wait on; its bits are masked away.
    WorkingValue x = software::load(Single{t.left[0]});
    PerOperation measure(state);
    for (auto _ : state) {
        for (int i = 0; i < streamSize; ++i)
            x = softwareStep<operation>(t.left[i] | (std::uint32_t(x.significand) & wait), t.right[i]);
    }
    measure.finish(streamSize);
    keepValue(x);
}

#define STREAM_BENCHMARKS(name, operation)                                                \
    BENCHMARK(x87StreamLatency<Operation::operation>)->Name(name "/latency/x87");          \
    BENCHMARK(softwareStreamLatency<Operation::operation>)->Name(name "/latency/software"); \
    BENCHMARK(x87StreamThroughput<Operation::operation>)->Name(name "/throughput/x87");    \
    BENCHMARK(softwareStreamThroughput<Operation::operation>)->Name(name "/throughput/software")

STREAM_BENCHMARKS("multiply, varying", multiply);
STREAM_BENCHMARKS("divide, varying", divide);

#if TARVENOX_SOFTFLOAT
// The same stream through SoftFloat's extF80_div (configured with
// TARVENOX_SOFTFLOAT_LIBRARY): each single widened by f32_to_extF80, as
// load and the divide's operand widen it here. Before timing, every
// quotient must equal the software unit's, bit for bit.
[[gnu::always_inline]] inline extFloat80_t softFloatStep(std::uint32_t left, std::uint32_t right) {
    // Works under SoftFloat's global rounding settings, which are left at the library's defaults:
    // to nearest even, with the full 64-bit significand.
    return extF80_div(f32_to_extF80(float32_t{left}), f32_to_extF80(float32_t{right}));
}
// Compares significand and sign with exponent for all 64 pairs, not the flags. On a difference the
// run is marked as failed and the caller must return before its timed loop; the reporter then
// keeps no figure for it.
bool softFloatAgrees(benchmark::State& state) {
    const Streams& t = streams();
    for (int i = 0; i < streamSize; ++i) {
        const extFloat80_t theirs = softFloatStep(t.left[i], t.right[i]);
        const WorkingValue ours = softwareStep<Operation::divide>(t.left[i], t.right[i]);
        if (theirs.signif != ours.significand || theirs.signExp != ours.signExponent) {
            state.SkipWithError("SoftFloat's quotient differs from the software unit's");
            return false;
        }
    }
    return true;
}
void softFloatStreamThroughput(benchmark::State& state) {
    if (!softFloatAgrees(state)) return;
    const Streams& t = streams();
    PerOperation measure(state);
    for (auto _ : state) {
        for (int i = 0; i < streamSize; ++i) {
            extFloat80_t z = softFloatStep(t.left[i], t.right[i]);
            benchmark::DoNotOptimize(z);
        }
    }
    measure.finish(streamSize);
}
void softFloatStreamLatency(benchmark::State& state) {
    if (!softFloatAgrees(state)) return;
    const Streams& t = streams();
    // The same hidden zero as in the software unit's latency loop, so both chains carry the same
    // extra AND and OR.
    std::uint32_t wait = 0;
    asm volatile("" : "+r"(wait));
    extFloat80_t z = f32_to_extF80(float32_t{t.left[0]});
    PerOperation measure(state);
    for (auto _ : state) {
        for (int i = 0; i < streamSize; ++i)
            z = softFloatStep(t.left[i] | (std::uint32_t(z.signif) & wait), t.right[i]);
    }
    measure.finish(streamSize);
    asm volatile("" : : "r"(z.signif), "r"(z.signExp));  // as keepValue
}
// Under the same label as the software unit's stream, which lets the summary pair the two by kind.
BENCHMARK(softFloatStreamLatency)->Name("divide, varying/latency/softfloat");
BENCHMARK(softFloatStreamThroughput)->Name("divide, varying/throughput/softfloat");
#endif

// ---- The general forms on two working values (the sine's steps) ----

void x87MultiplyValuesLatency(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::coprocessor);
    // Both factors are widened to the full format beforehand, so the loop multiplies register by
    // register and no step converts a single.
    long double x = nativeStart(), a = unit::nativeOf(software::load(up)), b = unit::nativeOf(software::load(down));
    PerOperation measure(state);
    for (auto _ : state) {
        int n = stepsPerIteration;
        // ST(0) the chain, ST(1) and ST(2) the two factors.
        asm volatile("fldt %[b]\n\tfldt %[a]\n\tfldt %[x]\n"
                     "1:\n\tfmul %%st(1), %%st\n\tfmul %%st(2), %%st\n\tdecl %[n]\n\tjnz 1b\n\t"
                     "fstpt %[x]\n\tfstp %%st(0)\n\tfstp %%st(0)"
                     : [x] "+m"(x), [n] "+r"(n)
                     : [a] "m"(a), [b] "m"(b)
                     : "cc", "st", "st(1)", "st(2)");
    }
    measure.finish(2 * stepsPerIteration);
    benchmark::DoNotOptimize(x);
    resetArithmeticUnit();
}
// The chain of the constant multiply, but with right operands that are working values already; the
// difference between the two figures comes from the operand form.
void softwareMultiplyValuesLatency(benchmark::State& state) {
    WorkingValue x = startValue();
    WorkingValue a = software::load(up);
    WorkingValue b = software::load(down);
    PerOperation measure(state);
    for (auto _ : state) {
        for (int i = 0; i < stepsPerIteration; ++i) x = software::multiplyValues(software::multiplyValues(x, a), b);
    }
    measure.finish(2 * stepsPerIteration);
    keepValue(x);
}
void x87AddValuesLatency(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::coprocessor);
    // The asm adds ST(1) to ST(0) and subtracts it again. ST(0) is the destination of both, so the
    // second step is ST(0) - ST(1) and the chain stays near 3.33.
    long double x = nativeStart(), a = unit::nativeOf(software::load(up));
    PerOperation measure(state);
    for (auto _ : state) {
        int n = stepsPerIteration;
        asm volatile("fldt %[a]\n\tfldt %[x]\n"
                     "1:\n\tfadd %%st(1), %%st\n\tfsub %%st(1), %%st\n\tdecl %[n]\n\tjnz 1b\n\t"
                     "fstpt %[x]\n\tfstp %%st(0)"
                     : [x] "+m"(x), [n] "+r"(n)
                     : [a] "m"(a)
                     : "cc", "st", "st(1)");
    }
    measure.finish(2 * stepsPerIteration);
    benchmark::DoNotOptimize(x);
    resetArithmeticUnit();
}
void softwareAddValuesLatency(benchmark::State& state) {
    WorkingValue x = startValue();
    WorkingValue a = software::load(up);
    PerOperation measure(state);
    for (auto _ : state) {
        for (int i = 0; i < stepsPerIteration; ++i) x = software::subtractValues(software::addValues(x, a), a);
    }
    measure.finish(2 * stepsPerIteration);
    keepValue(x);
}
// These are registered for latency only, so the summary prints no throughput row for them.
BENCHMARK(x87MultiplyValuesLatency)->Name("multiplyValues/latency/x87");
BENCHMARK(softwareMultiplyValuesLatency)->Name("multiplyValues/latency/software");
BENCHMARK(x87AddValuesLatency)->Name("addValues/latency/x87");
BENCHMARK(softwareAddValuesLatency)->Name("addValues/latency/software");

// ---- The sine of the pass's argument, repeated (independent evaluations) ----

void x87Sine(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::coprocessor);
    // The argument is 0.16666667 times 3.14, about 0.5233, whose sine is about 0.4998.
    long double x = native::multiplySingle(native::loadSingle(singleFromBits(0x3E2AAAABu)), singleFromBits(0x4048F5C3u));
    PerOperation measure(state);
    for (auto _ : state) {
        long double y;
        asm volatile("fld %%st(0)\n\tfsin" : "=t"(y) : "0"(x));
        benchmark::DoNotOptimize(y);
    }
    measure.finish(1);
    resetArithmeticUnit();
}
void softwareSine(benchmark::State& state) {
    WorkingValue x = software::multiply(software::load(singleFromBits(0x3E2AAAABu)), singleFromBits(0x4048F5C3u));
    PerOperation measure(state);
    for (auto _ : state) {
        // Makes the compiler assume that x may have changed, so it cannot compute the sine once
        // and reuse it for every iteration.
        benchmark::DoNotOptimize(x);
        WorkingValue y = software::sine(x);
        benchmark::DoNotOptimize(y);
    }
    // One evaluation per iteration: no inner loop spreads the library's loop cost here.
    measure.finish(1);
}
BENCHMARK(x87Sine)->Name("sine/throughput/x87");
BENCHMARK(softwareSine)->Name("sine/throughput/software");

// Runs once after all benchmarks. It prints cycles where the counter is available and nanoseconds
// otherwise, in one unit for the whole table.
void summary(const bench::Figures& figures) {
    const bool cycles = bench::cycleCounter().available();
    std::printf("\nfloor: the bare x87 instructions in the same operand form: for varying singles FLDS and\n"
                "the operation on the next single (latency: each waits on the last result through FMUL by zero\n"
                "and FADDS; software: AND and OR); for constant operands the instruction on a value kept in the\n"
                "register stack (FXCH between four chains for throughput)\n");
    std::printf("%-20s %-11s %10s %10s %8s   (%s per operation)\n", "operation", "kind", "x87", "software", "ratio",
                cycles ? "cycles" : "ns");
    const auto figure = [&](const bench::RunFigures& run) {
        // The ns counter is an inverted rate, which the library turns into seconds per operation:
        // 2e8 operations in 0.1 s give 5e-10, and times 1e9 that is 0.5 ns. The cycle counter is
        // already per operation.
        return cycles ? run.counter("cycles_per_op") : run.counter("ns_per_op") * 1e9;
    };
    for (const char* operation : {"multiply, varying", "divide, varying", "add, constant", "multiply, constant",
                                  "divide, constant", "multiplyValues", "addValues", "sine"}) {
        for (const char* kind : {"latency", "throughput"}) {
            const std::string base = std::string(operation) + "/" + kind + "/";
            const auto native = figures.find(base + "x87");
            const auto software = figures.find(base + "software");
            // Either side can be absent, for example when a filter on the command line left it
            // out; a ratio needs both.
            if (native == figures.end() || software == figures.end()) continue;
            const double x = figure(native->second), s = figure(software->second);
            // Software over x87: 2.00 means the software unit takes twice as long. A figure of 0,
            // as for a missing counter, prints 0 instead of dividing by it.
            std::printf("%-20s %-11s %10.2f %10.2f %8.2f\n", operation, kind, x, s, x > 0 ? s / x : 0);
        }
    }
    // Put off until the first complete pair, so that runs without SoftFloat figures print no empty
    // table.
    bool heading = false;
    for (const char* kind : {"latency", "throughput"}) {
        const std::string base = std::string("divide, varying/") + kind + "/";
        const auto theirs = figures.find(base + "softfloat");
        const auto software = figures.find(base + "software");
        if (theirs == figures.end() || software == figures.end()) continue;
        if (!heading)
            std::printf("\nSoftFloat 3e beside the software unit, the same stream (%s per operation)\n%-20s %-11s "
                        "%10s %10s %8s\n",
                        cycles ? "cycles" : "ns", "operation", "kind", "SoftFloat", "software", "ratio");
        heading = true;
        const double f = figure(theirs->second), s = figure(software->second);
        // Here the ratio is the software unit over SoftFloat: below 1 the software unit is the
        // faster.
        std::printf("%-20s %-11s %10.2f %10.2f %8.2f\n", "divide, varying", kind, f, s, f > 0 ? s / f : 0);
    }
}

}  // namespace
}  // namespace tarvenox

// Ends with 1, before any benchmark runs, if an argument is not recognised.
int main(int argc, char** argv) { return tarvenox::bench::runWithSummary(argc, argv, &tarvenox::summary); }

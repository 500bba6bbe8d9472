// The native unit: nanoseconds per operation, and the arithmetic of one pass
// of each timed test through the operations, beside the same instructions as
// one bare asm sequence. The ratio layer / bare shows what the interface and
// the status tests cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "platform/arith/arithmetic.h"
#include "platform/arith/clock.h"
#include "platform/arith/unit_choice.h"
#include "ratio_reporter.h"

namespace tarvenox {
namespace {

// The pass's variables, in memory as the program keeps them.
Single sineFactor = singleFromBits(0x3E2AAAABu);
// These bits are 3.14 rounded to a single, not the single nearest to pi, which is 0x40490FDB.
Single piValue = singleFromBits(0x4048F5C3u);
Single rootArgument = singleFromBits(0x355C1DF8u);
Single slot6 = singleFromFloat(6.0f);
Single slot7 = singleFromFloat(7.0f);
Single oneValue = singleFromFloat(1.0f);
Single zeroValue = singleFromFloat(0.0f);
// The counter gains two per pass and is reset only when it exceeds this value. After pass 15,000
// it is 30000 and stays; after pass 15,001 it is 30002 and goes back to zero.
Single lastCount = singleFromFloat(30000.0f);
Single testCounter;
Single functionResult;
std::int16_t colourA;
std::int16_t colourB;

// The variables are shared by the benchmarks of this file, so each pass benchmark restarts the
// counter here. Every caller pairs this with resetArithmeticUnit after its loop.
void prepare(ArithmeticMode mode) {
    selectArithmeticMode(mode);
    testCounter = zeroValue;
}

// ---- Through the operations ----

[[gnu::always_inline]] inline void layerCommonTail() {
    // The work both timed tests have in common: two conversions to integers, two counter steps and
    // the loop comparison. The counter is stored and loaded again between the steps; merging them
    // into one addition of two would no longer match the bare sequence.
    colourA = roundToInt16(load(slot6));
    colourB = roundToInt16(load(slot7));
    testCounter = store(add(load(testCounter), oneValue));
    testCounter = store(add(load(testCounter), oneValue));
    if (compareValues(load(testCounter), load(lastCount)) == Comparison::greater) testCounter = zeroValue;
    // The colours are not used afterwards, so without this the compiler could drop the conversions
    // being timed.
    benchmark::DoNotOptimize(colourA);
    benchmark::DoNotOptimize(colourB);
}

void sinePassLayer(benchmark::State& state, ArithmeticMode mode) {
    prepare(mode);
    for (auto _ : state) {
        // The product goes straight into the sine without a store, as FMULS is followed directly
        // by FSIN in sinePassBare.
        functionResult = store(sine(multiply(load(sineFactor), piValue)));
        layerCommonTail();
    }
    benchmark::DoNotOptimize(functionResult);
    resetArithmeticUnit();
}

void squareRootPassLayer(benchmark::State& state, ArithmeticMode mode) {
    prepare(mode);
    for (auto _ : state) {
        functionResult = store(squareRoot(load(rootArgument)));
        layerCommonTail();
    }
    benchmark::DoNotOptimize(functionResult);
    resetArithmeticUnit();
}

// ---- The same instructions, bare ----

// The loop comparison as the unit does it: FCOMPP and the status word.
[[gnu::always_inline]] inline void bareCommonTail() {
    std::uint16_t status;
    // Every load is matched by a popping store, and FCOMPP pops the last two values, so the x87
    // stack ends as it began. An asm statement that left a value behind would fill the stack over
    // the iterations. The counter is loaded last, so it is ST(0) and lastCount is the source.
    asm volatile(
        "flds %[slot6]\n\tfistps %[colourA]\n\t"
        "flds %[slot7]\n\tfistps %[colourB]\n\t"
        "flds %[counter]\n\tfadds %[one]\n\tfstps %[counter]\n\t"
        "flds %[counter]\n\tfadds %[one]\n\tfstps %[counter]\n\t"
        "flds %[last]\n\tflds %[counter]\n\tfcompp\n\tfnstsw %%ax"
        : "=a"(status), [colourA] "=m"(colourA), [colourB] "=m"(colourB), [counter] "+m"(testCounter)
        : [slot6] "m"(slot6), [slot7] "m"(slot7), [one] "m"(oneValue), [last] "m"(lastCount)
        : "st", "memory");
    // ST(0) > source: none of C0, C2, C3.
    if ((status & 0x4500) == 0) testCounter = zeroValue;
    benchmark::DoNotOptimize(colourA);
    benchmark::DoNotOptimize(colourB);
}

// The instructions bypass the layer, but the coprocessor mode is still selected so that bare and
// layer passes start from the same setup.
void sinePassBare(benchmark::State& state) {
    prepare(ArithmeticMode::coprocessor);
    for (auto _ : state) {
        asm volatile("flds %1\n\tfmuls %2\n\tfsin\n\tfstps %0"
                     : "=m"(functionResult)
                     : "m"(sineFactor), "m"(piValue)
                     : "st", "memory");
        bareCommonTail();
    }
    benchmark::DoNotOptimize(functionResult);
    resetArithmeticUnit();
}

void squareRootPassBare(benchmark::State& state) {
    prepare(ArithmeticMode::coprocessor);
    for (auto _ : state) {
        // The argument never changes, so volatile is needed to keep the compiler from moving the
        // statement out of the loop or removing it.
        asm volatile("flds %1\n\tfsqrt\n\tfstps %0" : "=m"(functionResult) : "m"(rootArgument) : "st", "memory");
        bareCommonTail();
    }
    benchmark::DoNotOptimize(functionResult);
    resetArithmeticUnit();
}

// The bare sequence with the one step the interface cannot avoid: store
// returns the single by value, so each counter update passes through a
// general register (FSTP to a temporary, then a move to the variable) before
// the next load reads it. This is the floor for the layer's pass.
void squareRootPassBareThroughRegister(benchmark::State& state) {
    prepare(ArithmeticMode::coprocessor);
    for (auto _ : state) {
        Single temporary;
        std::uint16_t status;
        // The two moves go through EDX, hence the dx clobber, while AX carries the status word
        // out. The temporary has to be a memory operand because FSTP cannot store to a general
        // register.
        asm volatile(
            "flds %[arg]\n\tfsqrt\n\tfstps %[result]\n\t"
            "flds %[slot6]\n\tfistps %[colourA]\n\t"
            "flds %[slot7]\n\tfistps %[colourB]\n\t"
            "flds %[counter]\n\tfadds %[one]\n\tfstps %[temporary]\n\t"
            "movl %[temporary], %%edx\n\tmovl %%edx, %[counter]\n\t"
            "flds %[counter]\n\tfadds %[one]\n\tfstps %[temporary]\n\t"
            "movl %[temporary], %%edx\n\tmovl %%edx, %[counter]\n\t"
            "flds %[last]\n\tflds %[counter]\n\tfcompp\n\tfnstsw %%ax"
            : "=a"(status), [result] "=m"(functionResult), [colourA] "=m"(colourA), [colourB] "=m"(colourB),
              [counter] "+m"(testCounter), [temporary] "=m"(temporary)
            : [arg] "m"(rootArgument), [slot6] "m"(slot6), [slot7] "m"(slot7), [one] "m"(oneValue),
              [last] "m"(lastCount)
            : "dx", "st", "memory");
        // The mask 0x4500 picks C0 (bit 8), C2 (bit 10) and C3 (bit 14). Less sets C0, equal sets
        // C3 and unordered sets all three, so the reset happens only when the counter is greater.
        if ((status & 0x4500) == 0) testCounter = zeroValue;
        benchmark::DoNotOptimize(colourA);
        benchmark::DoNotOptimize(colourB);
    }
    benchmark::DoNotOptimize(functionResult);
    resetArithmeticUnit();
}

BENCHMARK(sinePassBare);
// The second argument becomes part of the row's name, here sinePassLayer/coprocessor. summary
// looks rows up by these names, so a rename has to be made in both places.
BENCHMARK_CAPTURE(sinePassLayer, coprocessor, ArithmeticMode::coprocessor);
BENCHMARK_CAPTURE(sinePassLayer, software, ArithmeticMode::software);
BENCHMARK(squareRootPassBare);
BENCHMARK(squareRootPassBareThroughRegister);
BENCHMARK_CAPTURE(squareRootPassLayer, coprocessor, ArithmeticMode::coprocessor);
BENCHMARK_CAPTURE(squareRootPassLayer, software, ArithmeticMode::software);

// ---- One operation at a time (native) ----

Single operand = singleFromFloat(1.25f);
Single result;

// Work is a template parameter, so each lambda can be inlined and no indirect call is added to the
// figure. The lambdas capture nothing because their operands are globals.
template <typename Work>
void perOperation(benchmark::State& state, Work work) {
    prepare(ArithmeticMode::coprocessor);
    for (auto _ : state) work();
    benchmark::DoNotOptimize(result);
    resetArithmeticUnit();
}

// The baseline for the rows below that also load and store: the difference from this row is
// roughly what their operation adds.
void loadStore(benchmark::State& s) {
    perOperation(s, [] { result = store(load(operand)); });
}
// The second operand is passed as a Single, without a load of its own.
void addStore(benchmark::State& s) {
    perOperation(s, [] { result = store(add(load(operand), operand)); });
}
void multiplyStore(benchmark::State& s) {
    perOperation(s, [] { result = store(multiply(load(operand), operand)); });
}
void divideStore(benchmark::State& s) {
    perOperation(s, [] { result = store(divide(load(operand), operand)); });
}
void squareRootStore(benchmark::State& s) {
    perOperation(s, [] { result = store(squareRoot(load(operand))); });
}
void sineStore(benchmark::State& s) {
    perOperation(s, [] { result = store(sine(load(operand))); });
}
void floorStore(benchmark::State& s) {
    perOperation(s, [] { result = store(floorValue(load(operand))); });
}
// The result is an integer, so no store of a single is included in this figure.
void roundToInt16Only(benchmark::State& s) {
    perOperation(s, [] { colourA = roundToInt16(load(operand)); });
}
// Converts whatever colourA holds at that moment. In a full run roundToInt16Only has just left its
// result there; when a filter selects this row alone, it is still zero.
void int16ToValueStore(benchmark::State& s) {
    perOperation(s, [] { result = store(int16ToValue(colourA)); });
}
// 1.25 is not less than 1, so the assignment is not carried out; it only gives the comparison's
// outcome a use.
void compareOnly(benchmark::State& s) {
    perOperation(s, [] {
        if (compareValues(load(operand), load(oneValue)) == Comparison::less) result = operand;
    });
}
// The reading already comes back as a Single, so neither load nor store appears here.
void timerSecondsReading(benchmark::State& s) {
    perOperation(s, [] { result = timerSeconds(); });
}

BENCHMARK(loadStore);
BENCHMARK(addStore);
BENCHMARK(multiplyStore);
BENCHMARK(divideStore);
BENCHMARK(squareRootStore);
BENCHMARK(sineStore);
BENCHMARK(floorStore);
BENCHMARK(roundToInt16Only);
BENCHMARK(int16ToValueStore);
BENCHMARK(compareOnly);
BENCHMARK(timerSecondsReading);

// The ratios of each pass to its floor after the table.
void summary(const bench::Figures& figures) {
    std::printf("\nfloor: the pass's x87 instructions as one bare asm sequence (function and store, two FISTP,\n"
                "two FADD and FSTP, FCOMPP and FNSTSW); the square root's second floor also moves each\n"
                "counter store through a general register, as a store returning the single must\n");
    // Prints a line only for a positive ratio, so a pair without a usable figure is left out.
    const auto line = [&](const char* pass, const char* floor) {
        if (const double ratio = bench::ratioOf(figures, pass, floor); ratio > 0)
            std::printf("%-36s / %-34s = %.2f\n", pass, floor, ratio);
    };
    line("sinePassLayer/coprocessor", "sinePassBare");
    line("sinePassLayer/software", "sinePassBare");
    line("squareRootPassLayer/coprocessor", "squareRootPassBare");
    // Set against the line above, this separates the cost of passing the counter through a general
    // register from the rest of the layer's overhead.
    line("squareRootPassLayer/coprocessor", "squareRootPassBareThroughRegister");
    line("squareRootPassLayer/software", "squareRootPassBare");
}


}  // namespace
}  // namespace tarvenox

// summary sits in an unnamed namespace, yet the qualified name finds it because main is in the
// same translation unit.
int main(int argc, char** argv) { return tarvenox::bench::runWithSummary(argc, argv, &tarvenox::summary); }

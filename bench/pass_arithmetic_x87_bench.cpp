// SPDX-License-Identifier: MIT
// The arithmetic alone of the sine test's pass, not the pass (the whole
// pass: timed_loops_x87_bench): through the operations on each unit, and on
// the software unit called directly with the status tests where the
// operations make them, the floor the software unit's operations should
// reach. On the program's own variables, after the run's own set-up of the
// sine test (support/loop_state.h), checked before timing. Cycles per pass.
#define TARVENOX_UNIT_SOFTWARE
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench_cycles.h"
#include "platform/arith/arithmetic.h"
#include "platform/arith/native_checked.h"
#include "platform/arith/native_unit.h"
#include "platform/arith/software_unit.h"
#include "platform/arith/unit_choice.h"
#include "measurement/measurement_variables.h"
#include "ratio_reporter.h"
#include "steps/color_table.h"
#include "support/loop_state.h"

namespace tarvenox {
namespace {

// Reads the cycle counter when constructed and again in finish, so it must be created after the
// set-up and directly before the timed loop, and finished directly after it. The loop's own
// overhead is part of the figure.
class PerOperation {
public:
    explicit PerOperation(benchmark::State& state) : state_(state), start_(bench::cycleCounter().cycles()) {}
    // Divides the cycles by all operations done: 1000000 iterations of one pass in 50000000 cycles
    // give 50. Without an available cycle counter no figure is added, and the benchmark still
    // reports its times.
    void finish(int operationsPerIteration) {
        const double operations = double(state_.iterations()) * operationsPerIteration;
        if (bench::cycleCounter().available())
            state_.counters["cycles_per_pass"] = double(bench::cycleCounter().cycles() - start_) / operations;
    }

private:
    benchmark::State& state_;
    std::uint64_t start_;
};

// These four are references to the program's variables, not copies, so the benchmarks see what the
// set-up stored there, and a write to functionResult lands in sineResult.
const Single& slot6 = ColorTable[6];
const Single& slot7 = ColorTable[7];
const Single& lastCount = lastCountValue;
Single& functionResult = sineResult;

// The program at the sine test's loop, on the unit; false (and the run
// skipped) when its state is not the program's.
bool prepared(benchmark::State& state, ArithmeticMode mode) {
    const std::string wrong = loopState::prepare(loopState::TimedTest::sine, mode);
    // Marking the run as skipped does not leave the benchmark function, so each caller has to
    // return when this gives false.
    if (!wrong.empty()) state.SkipWithError(wrong.c_str());
    return wrong.empty();
}

// Times the pass through the general operations, with the software unit chosen by the set-up. The
// steps and their order match the other two benchmarks, which is what makes the ratios in the
// summary meaningful.
void sinePassSoftware(benchmark::State& state) {
    if (!prepared(state, ArithmeticMode::software)) return;
    PerOperation measure(state);
    for (auto _ : state) {
        functionResult = store(sine(multiply(load(sineFactor), piValue)));
        std::int16_t colourA = roundSingleToInt16(slot6);
        std::int16_t colourB = roundSingleToInt16(slot7);
        addInto(testCounter, oneValue);
        addInto(testCounter, oneValue);
        // Starts the count again once it has passed the limit, so the values stay in the loop's
        // range for any number of iterations. With a limit of 30000, a count of 30000 stays and
        // 30002 becomes 0.
        if (compareSingles(testCounter, lastCount) == Comparison::greater) testCounter = Single{};
        // The colours are used nowhere else, so without these two lines the compiler could remove
        // the conversions from the timed work.
        benchmark::DoNotOptimize(colourA);
        benchmark::DoNotOptimize(colourB);
    }
    measure.finish(1);
    benchmark::DoNotOptimize(functionResult);
    resetArithmeticUnit();
}

// Does the same pass with the native functions called directly. Each addition is a load, an add
// and a store of its own, so the counter returns to single precision between the two steps.
void sinePassCoprocessor(benchmark::State& state) {
    if (!prepared(state, ArithmeticMode::coprocessor)) return;
    PerOperation measure(state);
    for (auto _ : state) {
        functionResult =
            unit::nativeStore(unit::nativeSine(native::multiplySingle(native::loadSingle(sineFactor), piValue)));
        std::int16_t colourA = unit::nativeRoundToInt16(native::loadSingle(slot6));
        std::int16_t colourB = unit::nativeRoundToInt16(native::loadSingle(slot7));
        testCounter = unit::nativeStore(native::addSingle(native::loadSingle(testCounter), oneValue));
        testCounter = unit::nativeStore(native::addSingle(native::loadSingle(testCounter), oneValue));
        // The limit is the second operand, so greater means that the counter has passed it.
        long double right = native::loadSingle(lastCount);
        if (unit::nativeCompareValues(native::loadSingle(testCounter), right) == Comparison::greater)
            testCounter = Single{};
        benchmark::DoNotOptimize(colourA);
        benchmark::DoNotOptimize(colourB);
    }
    measure.finish(1);
    benchmark::DoNotOptimize(functionResult);
    resetArithmeticUnit();
}

[[gnu::always_inline]] inline void check() {
    // Tests bits 0, 2 and 3 together: a value of 0x04 ends the whole process, while 0x02 alone
    // goes on. Forced inlining keeps the cost to a test and a branch, without a call.
    if (software::statusFlags & 0x0D) [[unlikely]]
        std::abort();
}
void sinePassSoftwareUnit(benchmark::State& state) {
    if (!prepared(state, ArithmeticMode::software)) return;
    // A flag left over from earlier work would otherwise abort the first pass at its first check.
    software::statusFlags = 0;
    PerOperation measure(state);
    for (auto _ : state) {
        WorkingValue argument = software::multiply(software::load(sineFactor), piValue);
        // 16383 is the exponent bias of the extended format, so an argument of magnitude 2^31 or
        // more aborts before it reaches the sine, and one just below 2^31 goes on.
        if (biasedExponentOf(argument) > 16383 + 30) std::abort();
        check();
        WorkingValue sineValue = software::sine(argument);
        functionResult = software::store(sineValue);
        // One check covers both the sine and its store, as the one above covers the load and the
        // multiply.
        check();
        std::int16_t colourA = software::roundSingleToInt16(slot6);
        check();
        std::int16_t colourB = software::roundSingleToInt16(slot7);
        check();
        testCounter = software::addStored(testCounter, oneValue);
        check();
        testCounter = software::addStored(testCounter, oneValue);
        check();
        if (software::compareSingles(testCounter, lastCount) == Comparison::greater) testCounter = Single{};
        check();
        benchmark::DoNotOptimize(colourA);
        benchmark::DoNotOptimize(colourB);
    }
    measure.finish(1);
    benchmark::DoNotOptimize(functionResult);
}
BENCHMARK(sinePassCoprocessor);
BENCHMARK(sinePassSoftware);
BENCHMARK(sinePassSoftwareUnit);

void summary(const bench::Figures& figures) {
    std::printf("\nthe sine pass's arithmetic alone, not the pass (that is timed_loops_x87_bench's)\n"
                "floor: the software unit called directly with the status tests the operations make "
                "(sinePassSoftwareUnit)\n");
    // Both ratios have sinePassSoftware on top. If it took 400 ns, the coprocessor 100 and the
    // direct calls 320, the line would show 4.00 and 1.25. It is printed only when both ratios are
    // positive.
    const double software = bench::ratioOf(figures, "sinePassSoftware", "sinePassCoprocessor");
    const double floor = bench::ratioOf(figures, "sinePassSoftware", "sinePassSoftwareUnit");
    if (software > 0 && floor > 0)
        std::printf("arithmetic alone: NO87 / x87 = %.2f; NO87 through the operations / floor = %.2f\n", software,
                    floor);
}


}  // namespace
}  // namespace tarvenox

// No mode is selected here because each benchmark passes its own to the set-up.
int main(int argc, char** argv) { return tarvenox::bench::runWithSummary(argc, argv, &tarvenox::summary); }

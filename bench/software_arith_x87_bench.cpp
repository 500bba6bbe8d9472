// The software unit beside the native instruction, in one run: dependent
// chains of working value op single (the result of one step is the operand
// of the next), the square root and the two general forms the sine uses, and
// the sine test's pass through the operations in both modes. ns_per_op is
// the time of one operation of the chain.
//
// The program's operations here are fixed to the software unit, as the timed
// loops compile them; the native pass is written with the native form's own
// pieces, which is what the loops' native form inlines to.
#define TARVENOX_UNIT_SOFTWARE
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "platform/arith/arithmetic.h"
#include "platform/arith/native_checked.h"
#include "platform/arith/software_unit.h"
#include "platform/arith/unit_choice.h"

namespace tarvenox {
namespace {

// Pairs whose product stays near 1, so a chain runs for ever on full
// significands: 3 x 0.33333334 and 1.0000001 x 0.9999999.
Single three = singleFromBits(0x40400000u);
Single third = singleFromBits(0x3EAAAAABu);
Single up = singleFromBits(0x3F800001u);
Single down = singleFromBits(0x3F7FFFFEu);
Single rootFactor = singleFromFloat(2.7f);

WorkingValue startValue() {
    software::statusFlags = 0;
    return software::divide(software::load(singleFromFloat(10.0f)), three);  // 3.333...
}

void perOperation(benchmark::State& state, int operationsPerStep) {
    state.counters["ns_per_op"] =
        benchmark::Counter(double(state.iterations()) * operationsPerStep,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ---- Native: the bare instruction, the value kept in ST(0) ----

long double nativeStart() {
    long double x = native::loadSingle(singleFromFloat(10.0f));
    return native::divideSingle(x, three);
}

void nativeMultiply(benchmark::State& state) {
    long double x = nativeStart();
    for (auto _ : state) x = native::multiplySingle(native::multiplySingle(x, up), down);
    benchmark::DoNotOptimize(x);
    perOperation(state, 2);
}
void nativeAdd(benchmark::State& state) {
    long double x = nativeStart();
    for (auto _ : state) x = native::subtractSingle(native::addSingle(x, up), up);
    benchmark::DoNotOptimize(x);
    perOperation(state, 2);
}
void nativeDivide(benchmark::State& state) {
    long double x = nativeStart();
    for (auto _ : state) x = native::divideSingle(native::divideSingle(x, three), third);
    benchmark::DoNotOptimize(x);
    perOperation(state, 2);
}
// Square root then a multiply, so the chain stays on inexact values.
void nativeSquareRootMultiply(benchmark::State& state) {
    long double x = nativeStart();
    for (auto _ : state) x = native::multiplySingle(native::squareRootOf(x), rootFactor);
    benchmark::DoNotOptimize(x);
    perOperation(state, 1);
}

// ---- Software, called directly ----

void softwareMultiply(benchmark::State& state) {
    WorkingValue x = startValue();
    for (auto _ : state) x = software::multiply(software::multiply(x, up), down);
    benchmark::DoNotOptimize(x);
    perOperation(state, 2);
}
void softwareAdd(benchmark::State& state) {
    WorkingValue x = startValue();
    for (auto _ : state) x = software::subtract(software::add(x, up), up);
    benchmark::DoNotOptimize(x);
    perOperation(state, 2);
}
void softwareDivide(benchmark::State& state) {
    WorkingValue x = startValue();
    for (auto _ : state) x = software::divide(software::divide(x, three), third);
    benchmark::DoNotOptimize(x);
    perOperation(state, 2);
}
void softwareSquareRootMultiply(benchmark::State& state) {
    WorkingValue x = startValue();
    for (auto _ : state) x = software::multiply(software::squareRoot(x), rootFactor);
    benchmark::DoNotOptimize(x);
    perOperation(state, 1);
}
void softwareMultiplyValues(benchmark::State& state) {
    WorkingValue x = startValue();
    WorkingValue a = software::load(up);
    WorkingValue b = software::load(down);
    for (auto _ : state) x = software::multiplyValues(software::multiplyValues(x, a), b);
    benchmark::DoNotOptimize(x);
    perOperation(state, 2);
}
void softwareAddValues(benchmark::State& state) {
    WorkingValue x = startValue();
    WorkingValue a = software::load(up);
    for (auto _ : state) x = software::subtractValues(software::addValues(x, a), a);
    benchmark::DoNotOptimize(x);
    perOperation(state, 2);
}

// ---- Through the program's operations (fixed to the software unit) ----

void operationsMultiply(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::software);
    WorkingValue x = startValue();
    for (auto _ : state) x = multiply(multiply(x, up), down);
    benchmark::DoNotOptimize(x);
    perOperation(state, 2);
    resetArithmeticUnit();
}
void operationsAdd(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::software);
    WorkingValue x = startValue();
    for (auto _ : state) x = subtract(add(x, up), up);
    benchmark::DoNotOptimize(x);
    perOperation(state, 2);
    resetArithmeticUnit();
}

BENCHMARK(nativeMultiply);
BENCHMARK(softwareMultiply);
BENCHMARK(operationsMultiply);
BENCHMARK(nativeAdd);
BENCHMARK(softwareAdd);
BENCHMARK(operationsAdd);
BENCHMARK(nativeDivide);
BENCHMARK(softwareDivide);
BENCHMARK(nativeSquareRootMultiply);
BENCHMARK(softwareSquareRootMultiply);
void nativeSine(benchmark::State& state) {
    long double x = native::multiplySingle(native::loadSingle(singleFromBits(0x3E2AAAABu)), singleFromBits(0x4048F5C3u));
    for (auto _ : state) {
        long double y = native::sineOf(x);
        benchmark::DoNotOptimize(y);
    }
    perOperation(state, 1);
}
void softwareSine(benchmark::State& state) {
    WorkingValue x = software::multiply(software::load(singleFromBits(0x3E2AAAABu)), singleFromBits(0x4048F5C3u));
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        WorkingValue y = software::sine(x);
        benchmark::DoNotOptimize(y);
    }
    perOperation(state, 1);
}
BENCHMARK(nativeSine);
BENCHMARK(softwareSine);
BENCHMARK(softwareMultiplyValues);
BENCHMARK(softwareAddValues);

// ---- The sine test's pass (as the timed loop runs it) in both modes ----

Single sineFactor = singleFromBits(0x3E2AAAABu);
Single piValue = singleFromBits(0x4048F5C3u);
Single slot6 = singleFromFloat(6.0f);
Single slot7 = singleFromFloat(7.0f);
Single oneValue = singleFromFloat(1.0f);
Single lastCount = singleFromFloat(30000.0f);
Single testCounter;
Single functionResult;

void sinePassSoftware(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::software);
    testCounter = Single{};
    for (auto _ : state) {
        functionResult = store(sine(multiply(load(sineFactor), piValue)));
        std::int16_t colorA = roundToInt16(load(slot6));
        std::int16_t colorB = roundToInt16(load(slot7));
        testCounter = store(add(load(testCounter), oneValue));
        testCounter = store(add(load(testCounter), oneValue));
        if (compareValues(load(testCounter), load(lastCount)) == Comparison::greater) testCounter = Single{};
        benchmark::DoNotOptimize(colorA);
        benchmark::DoNotOptimize(colorB);
    }
    benchmark::DoNotOptimize(functionResult);
    resetArithmeticUnit();
}

void sinePassCoprocessor(benchmark::State& state) {
    selectArithmeticMode(ArithmeticMode::coprocessor);
    testCounter = Single{};
    for (auto _ : state) {
        functionResult =
            unit::nativeStore(unit::nativeSine(native::multiplySingle(native::loadSingle(sineFactor), piValue)));
        std::int16_t colorA = unit::nativeRoundToInt16(native::loadSingle(slot6));
        std::int16_t colorB = unit::nativeRoundToInt16(native::loadSingle(slot7));
        testCounter = unit::nativeStore(native::addSingle(native::loadSingle(testCounter), oneValue));
        testCounter = unit::nativeStore(native::addSingle(native::loadSingle(testCounter), oneValue));
        long double right = native::loadSingle(lastCount);
        if (unit::nativeCompareValues(native::loadSingle(testCounter), right) == Comparison::greater)
            testCounter = Single{};
        benchmark::DoNotOptimize(colorA);
        benchmark::DoNotOptimize(colorB);
    }
    benchmark::DoNotOptimize(functionResult);
    resetArithmeticUnit();
}
BENCHMARK(sinePassCoprocessor);
BENCHMARK(sinePassSoftware);

// The same pass on the software unit called directly, with the status tests
// and the sine's range check where the operations make them: the floor the
// fixed operations should reach.
[[gnu::always_inline]] inline void check() {
    if (software::statusFlags & 0x0D) [[unlikely]]
        std::abort();
}
void sinePassSoftwareUnit(benchmark::State& state) {
    software::statusFlags = 0;
    testCounter = Single{};
    for (auto _ : state) {
        WorkingValue argument = software::multiply(software::load(sineFactor), piValue);
        if (biasedExponentOf(argument) > 16383 + 30) std::abort();
        check();
        WorkingValue sineValue = software::sine(argument);
        functionResult = software::store(sineValue);
        check();
        std::int16_t colorA = software::roundToInt16(software::load(slot6));
        check();
        std::int16_t colorB = software::roundToInt16(software::load(slot7));
        check();
        testCounter = software::store(software::add(software::load(testCounter), oneValue));
        check();
        testCounter = software::store(software::add(software::load(testCounter), oneValue));
        check();
        WorkingValue right = software::load(lastCount);
        if (software::compareValues(software::load(testCounter), right) == Comparison::greater) testCounter = Single{};
        check();
        benchmark::DoNotOptimize(colorA);
        benchmark::DoNotOptimize(colorB);
    }
    benchmark::DoNotOptimize(functionResult);
}
BENCHMARK(sinePassSoftwareUnit);

}  // namespace
}  // namespace tarvenox

BENCHMARK_MAIN();

// SPDX-License-Identifier: MIT
// The native unit through the operations: nanoseconds per operation, on a
// stream of varying singles as the program has its operands (a working
// value loaded from a single, op a single), and, labelled, on one constant
// operand, where the unit may keep what it decoded. No floor: the bare
// x87 instructions beside the software unit are software_arith_x87_bench's,
// a pass's arithmetic pass_arithmetic_x87_bench's.
#include <benchmark/benchmark.h>

#include <array>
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

void prepare(ArithmeticMode mode) { selectArithmeticMode(mode); }

// ---- One operation at a time (native) ----

// Singles over 2^-4 .. 2^4 with random fractions, the next one the right
// operand: no two neighbours alike.
constexpr int streamSize = 64;
const std::array<Single, streamSize>& stream() {
    static const std::array<Single, streamSize> singles = [] {
        std::array<Single, streamSize> made{};
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        for (Single& single : made) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            const auto bits = static_cast<std::uint32_t>(state >> 33);
            single = singleFromBits(((123 + bits % 9) << 23) | (bits >> 9 & 0x7FFFFF));
        }
        return made;
    }();
    return singles;
}

Single result;
std::int16_t integer;
const Single constantOperand = singleFromFloat(1.25f);

// work(left, right) over the stream; with constant, on one operand.
template <typename Work>
void perOperation(benchmark::State& state, Work work, bool constant = false) {
    prepare(ArithmeticMode::coprocessor);
    const auto& singles = stream();
    std::size_t i = 0;
    for (auto _ : state) {
        if (constant) {
            work(constantOperand, constantOperand);
            continue;
        }
        work(singles[i], singles[(i + 1) % streamSize]);
        i = (i + 1) % streamSize;
    }
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(integer);
    resetArithmeticUnit();
}

void loadStore(benchmark::State& s) {
    perOperation(s, [](const Single& a, const Single&) { result = store(load(a)); });
}
void addStore(benchmark::State& s) {
    perOperation(s, [](const Single& a, const Single& b) { result = store(add(load(a), b)); });
}
void multiplyStore(benchmark::State& s) {
    perOperation(s, [](const Single& a, const Single& b) { result = store(multiply(load(a), b)); });
}
void divideStore(benchmark::State& s) {
    perOperation(s, [](const Single& a, const Single& b) { result = store(divide(load(a), b)); });
}
void multiplyStoreConstant(benchmark::State& s) {
    perOperation(s, [](const Single& a, const Single& b) { result = store(multiply(load(a), b)); }, true);
}
void divideStoreConstant(benchmark::State& s) {
    perOperation(s, [](const Single& a, const Single& b) { result = store(divide(load(a), b)); }, true);
}
void squareRootStore(benchmark::State& s) {
    perOperation(s, [](const Single& a, const Single&) { result = store(squareRoot(load(a))); });
}
void sineStore(benchmark::State& s) {
    perOperation(s, [](const Single& a, const Single&) { result = store(sine(load(a))); });
}
void floorStore(benchmark::State& s) {
    perOperation(s, [](const Single& a, const Single&) { result = store(floorValue(load(a))); });
}
void roundToInt16Only(benchmark::State& s) {
    perOperation(s, [](const Single& a, const Single&) { integer = roundToInt16(load(a)); });
}
void int16ToValueStore(benchmark::State& s) {
    perOperation(s, [](const Single& a, const Single&) {
        result = store(int16ToValue(static_cast<std::int16_t>(a.bits >> 20)));
    });
}
void compareOnly(benchmark::State& s) {
    perOperation(s, [](const Single& a, const Single& b) {
        if (compareValues(load(a), load(b)) == Comparison::less) result = a;
    });
}
void timerSecondsReading(benchmark::State& s) {
    perOperation(s, [](const Single&, const Single&) { result = timerSeconds(); });
}

BENCHMARK(loadStore);
BENCHMARK(addStore);
BENCHMARK(multiplyStore);
BENCHMARK(divideStore);
BENCHMARK(multiplyStoreConstant)->Name("multiplyStore/constant operand");
BENCHMARK(divideStoreConstant)->Name("divideStore/constant operand");
BENCHMARK(squareRootStore);
BENCHMARK(sineStore);
BENCHMARK(floorStore);
BENCHMARK(roundToInt16Only);
BENCHMARK(int16ToValueStore);
BENCHMARK(compareOnly);
BENCHMARK(timerSecondsReading);

void summary(const bench::Figures&) {
    std::printf("\nno floor: the native unit's own cost per operation (the bare instructions beside the\n"
                "software unit: software_arith_x87_bench); operands a stream of varying singles unless\n"
                "labelled constant\n");
}

}  // namespace
}  // namespace tarvenox

// summary sits in an unnamed namespace, yet the qualified name finds it because main is in the
// same translation unit.
int main(int argc, char** argv) { return tarvenox::bench::runWithSummary(argc, argv, &tarvenox::summary); }

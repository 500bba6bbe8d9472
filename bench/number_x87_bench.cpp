// SPDX-License-Identifier: MIT
// ns per number text: formatNumber beside its floor for the counter values
// (the same x87 instructions bare, the digits by the cheapest exact means:
// bench/bare_number.h) and beside std::to_chars(float) on the same values in
// the same run, a peer that writes another text. Counter values are what the
// timed loops print on every pass; the fractional ones are clock
// differences in 1/256 s and the results computed from them.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bare_number.h"
#include "platform/arith/unit_choice.h"
#include "platform/number/number_output.h"
#include "ratio_reporter.h"

namespace {

using tarvenox::Single;

// Gives the 15001 even counts from 0 to 30000. They lie far below 2^24, so each cast to float is
// exact.
std::vector<float> counterValues() {
    std::vector<float> values;
    for (int count = 0; count <= 30000; count += 2) values.push_back(static_cast<float>(count));
    return values;
}

// Adds to four fixed values the pairs made from ticks 1, 8, 15 and so on up to 11999. Tick 1 gives
// 0.00390625 and the margin 21.99609375; past tick 5632 the margin is negative, so signed texts
// are timed too. The division by 256 and the subtraction from 22 are exact in float at this size.
std::vector<float> fractionalValues() {
    std::vector<float> values{21.97265625f, 0.02734375f, 7.03515625f, 21.015625f};
    for (int ticks = 1; ticks <= 12000; ticks += 7) {
        const float seconds = static_cast<float>(ticks) / 256.0f;
        // Whole numbers stay out of this set: tick 512 is 2.0 with margin 20.0, and neither is
        // added. The cast truncates toward zero, which serves negative margins as well.
        if (seconds != static_cast<float>(static_cast<int>(seconds))) values.push_back(seconds);
        const float margin = 22.0f - seconds;
        if (margin != static_cast<float>(static_cast<int>(margin))) values.push_back(margin);
    }
    return values;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<float>& counters() {
    static const std::vector<float> values = counterValues();
    return values;
}

const std::vector<float>& fractions() {
    static const std::vector<float> values = fractionalValues();
    return values;
}

// Converts to Single before the timed loop, so that only formatNumber is measured. The list must
// not be empty, because singles[0] is read before the index is tested.
void formatEach(benchmark::State& state, const std::vector<float>& values) {
    std::vector<Single> singles;
    for (float value : values) singles.push_back(tarvenox::singleFromFloat(value));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarvenox::formatNumber(singles[i]));
        if (++i == singles.size()) i = 0;
    }
}

void toCharsEach(benchmark::State& state, const std::vector<float>& values) {
    char text[32];
    std::size_t i = 0;
    for (auto _ : state) {
        auto result = std::to_chars(text, text + sizeof text, values[i]);
        // Both the end pointer and the buffer are kept observable, so the compiler cannot drop the
        // writing of the digits.
        benchmark::DoNotOptimize(result.ptr);
        benchmark::DoNotOptimize(text);
        if (++i == values.size()) i = 0;
    }
}

void bareCounter(benchmark::State& state) {
    const std::vector<float>& values = counters();
    char text[16];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarvenox::bench::bareCounterText(values[i], text));
        benchmark::DoNotOptimize(text);
        if (++i == values.size()) i = 0;
    }
}

void formatNumberCounter(benchmark::State& state) { formatEach(state, counters()); }
void toCharsCounter(benchmark::State& state) { toCharsEach(state, counters()); }
void formatNumberFraction(benchmark::State& state) { formatEach(state, fractions()); }
void toCharsFraction(benchmark::State& state) { toCharsEach(state, fractions()); }

// The selected mode outlasts the call, so the coprocessor is put back at the end:
// formatNumberFraction is registered later and sets no mode itself. Both switches lie outside the
// timed loop.
void formatNumberCounterSoftware(benchmark::State& state) {
    tarvenox::selectArithmeticMode(tarvenox::ArithmeticMode::software);
    formatEach(state, counters());
    tarvenox::selectArithmeticMode(tarvenox::ArithmeticMode::coprocessor);
}

// The summary looks the figures up by these function names as text, so a renamed benchmark must be
// renamed there too.
BENCHMARK(bareCounter);
BENCHMARK(formatNumberCounter);
BENCHMARK(formatNumberCounterSoftware);
BENCHMARK(toCharsCounter);
BENCHMARK(formatNumberFraction);
BENCHMARK(toCharsFraction);

void summary(const tarvenox::bench::Figures& figures) {
    std::printf("\nfloor: the number output's x87 instructions bare, the digits by one multiply and digit pairs\n");
    std::printf("counter: formatNumber / floor = %.2f (NO87: %.2f); / to_chars (peer) = %.2f\n",
                tarvenox::bench::ratioOf(figures, "formatNumberCounter", "bareCounter"),
                tarvenox::bench::ratioOf(figures, "formatNumberCounterSoftware", "bareCounter"),
                tarvenox::bench::ratioOf(figures, "formatNumberCounter", "toCharsCounter"));
    std::printf("fraction: formatNumber / to_chars (peer) = %.2f\n",
                tarvenox::bench::ratioOf(figures, "formatNumberFraction", "toCharsFraction"));
}


}  // namespace

int main(int argc, char** argv) {
    // Must come before the run, since formatNumberCounter and formatNumberFraction use whatever
    // mode is selected.
    tarvenox::selectArithmeticMode(tarvenox::ArithmeticMode::coprocessor);
    return tarvenox::bench::runWithSummary(argc, argv, &summary);
}

// SPDX-License-Identifier: MIT
// formatNumber against the digit-array reference, with its scaling on the x87
// and on the software unit: random bit patterns, the values around every
// power of ten, and the values whose eighth digit is an exact or nearly a
// half, where rounding and its carry decide.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/number_reference.h"
#include "platform/arith/unit_choice.h"
#include "platform/number/number_output.h"

namespace tarvenox {
namespace {

class NumberDifferential : public ::testing::TestWithParam<ArithmeticMode> {
protected:
    void SetUp() override { selectArithmeticMode(GetParam()); }
    void check(std::uint32_t bits) {
        ++checked;
        const std::string got(formatNumber(singleFromBits(bits)));
        const std::string expected = numberReference::text(bits);
        if (got != expected && ++mismatches <= 10) {
            ADD_FAILURE() << "bits " << std::hex << bits << ": \"" << got << "\", expected \"" << expected << "\"";
        }
    }
    // The pattern and its neighbours on both sides, both signs.
    void checkAround(std::uint32_t bits, int reach) {
        for (int step = -reach; step <= reach; ++step) {
            const std::int64_t near = static_cast<std::int64_t>(bits & 0x7FFFFFFF) + step;
            if (near < 0 || near > 0x7F800000) continue;
            check(static_cast<std::uint32_t>(near));
            check(static_cast<std::uint32_t>(near) | 0x80000000);
        }
    }
    static std::uint32_t nearestSingle(const std::string& decimal) {
        return singleFromFloat(std::strtof(decimal.c_str(), nullptr)).bits;
    }
    void TearDown() override {
        EXPECT_EQ(mismatches, 0u) << "of " << checked << " patterns";
        resetArithmeticUnit();
    }

    std::uint64_t checked = 0;
    std::uint64_t mismatches = 0;
};

TEST_P(NumberDifferential, RandomBitPatterns) {
    std::mt19937 random(20261220);
    for (int i = 0; i < 3'000'000; ++i) check(static_cast<std::uint32_t>(random()));
}

TEST_P(NumberDifferential, AroundEveryPowerOfTen) {
    for (int power = -45; power <= 38; ++power) {
        checkAround(nearestSingle("1e" + std::to_string(power)), 4);
        // Seven nines and a five, where the carry makes a new leading 1.
        checkAround(nearestSingle("99999995e" + std::to_string(power - 8)), 4);
        checkAround(nearestSingle("9999999e" + std::to_string(power - 7)), 2);
    }
}

TEST_P(NumberDifferential, ExactHalvesAtTheEighthDigit) {
    // Whole numbers of eight digits ending in 5, exact up to 2^24.
    for (std::uint32_t whole = 10000005; whole < (1u << 24); whole += 10) {
        checkAround(singleFromFloat(static_cast<float>(whole)).bits, 1);
    }
    // Fractions m * 2^-places whose expansion m * 5^places has eight digits,
    // all of them ending in 5; the largest families are thinned out.
    std::uint64_t five = 1;
    for (int places = 1; places <= 24; ++places) {
        five *= 5;
        const std::uint64_t low = (10'000'000 + five - 1) / five;
        const std::uint64_t high = std::min<std::uint64_t>((100'000'000 - 1) / five, (1u << 24) - 1);
        if (low > high) continue;
        const std::uint64_t stride = 2 * std::max<std::uint64_t>(1, (high - low) / 400'000);
        for (std::uint64_t m = low | 1; m <= high; m += stride) {
            checkAround(singleFromFloat(std::ldexp(static_cast<float>(m), -places)).bits, 1);
        }
    }
}

TEST_P(NumberDifferential, NearHalvesInEveryDecade) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> prefix(1'000'000, 9'999'999);
    for (int power = -45; power <= 38; ++power) {
        for (int i = 0; i < 300; ++i) {
            checkAround(nearestSingle(std::to_string(prefix(random)) + "5e" + std::to_string(power - 8)), 2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothUnits, NumberDifferential,
                         ::testing::Values(ArithmeticMode::coprocessor, ArithmeticMode::software),
                         [](const auto& info) {
                             return info.param == ArithmeticMode::software ? "software" : "x87";
                         });

}  // namespace
}  // namespace tarvenox

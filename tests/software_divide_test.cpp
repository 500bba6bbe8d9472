// SPDX-License-Identifier: MIT
// The software division by a single on every processor (the x87 comparison
// is software_differential_x87_test): its reciprocal exact for every single
// significand, and its results and status bits the same as the general
// division's (one 128 / 64-bit division) where its correction works
// hardest: remainders of zero, one, either side of half the divisor and one
// below it, dividends at both ends of the significand range and either side
// of the divisor, and results at the edges of the format.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/arith/software_unit.h"

namespace tarvenox {
namespace {

namespace sw = software;
using sw::format::u128;

TEST(SoftwareDivide, ReciprocalIsExactForEverySingleSignificand) {
    for (std::uint32_t divisor = 1u << 23; divisor < (1u << 24); ++divisor)
        ASSERT_EQ(sw::format::singleReciprocal(divisor), std::uint64_t(((u128(1) << 87) - 1) / divisor))
            << std::hex << divisor;
}

// A dividend near base whose remainder by an odd divisor, after the shift
// the division gives it, is the one asked for (2 has an inverse modulo it).
std::uint64_t dividendWithRemainder(std::uint64_t base, std::uint32_t divisor, std::uint64_t remainder) {
    int shift = base < (std::uint64_t(divisor) << 40) ? 24 : 23;
    std::uint64_t inverse = 1;
    for (int i = 0; i < shift; ++i) inverse = inverse * ((divisor + 1) / 2) % divisor;
    return base - base % divisor + remainder * inverse % divisor;
}

std::string describe(WorkingValue left, std::uint32_t right) {
    char text[48];
    std::snprintf(text, sizeof text, "%04X:%016" PRIX64 " / %08X", left.signExponent, left.significand, right);
    return text;
}

void expectSameAsGeneral(WorkingValue left, std::uint32_t right) {
    WorkingValue widened = sw::load(Single{right});
    sw::statusFlags = 0;
    WorkingValue bySingle = sw::divide(left, Single{right});
    std::uint16_t singleStatus = sw::statusFlags;
    sw::statusFlags = 0;
    WorkingValue general = sw::divideValues(left, widened);
    ASSERT_TRUE(sameBits(bySingle, general) && singleStatus == sw::statusFlags) << describe(left, right);
}

TEST(SoftwareDivide, BySingleAgreesWithTheGeneralDivisionAtTheCorrectionEdges) {
    const std::uint32_t divisors[] = {0x800000, 0x800001, 0xAAAAAB, 0xC00000, 0x9E3779, 0xFFFFFF};
    // Dividend and divisor exponents: a quotient near 1, an overflow, an
    // underflow and a result at the bottom of the normal range.
    const std::pair<std::uint16_t, std::uint32_t> exponents[] = {{0x3FFF, 127}, {0x7FFE, 126}, {0x0001, 128},
                                                                 {0x0002, 128}, {0xBFFF, 127}};
    for (std::uint32_t divisor : divisors) {
        std::uint64_t shifted = std::uint64_t(divisor) << 40;
        std::vector<std::uint64_t> dividends = {1ull << 63, ~0ull, shifted, shifted - 1, shifted + 1};
        if (divisor & 1) {
            const std::uint64_t bases[] = {(1ull << 63) + (1ull << 30), shifted - (1ull << 30),
                                           shifted + (1ull << 30), ~0ull - (1ull << 30)};
            const std::uint64_t remainders[] = {0, 1, divisor / 2, divisor / 2 + 1, divisor - 1};
            for (std::uint64_t base : bases)
                for (std::uint64_t remainder : remainders)
                    dividends.push_back(dividendWithRemainder(base, divisor, remainder));
        }
        for (auto [leftExponent, rightExponent] : exponents)
            for (std::uint64_t significand : dividends)
                expectSameAsGeneral(makeWorkingValue(leftExponent, significand),
                                    ((rightExponent & 0xFF) << 23) | (divisor & 0x7FFFFF));
    }
}

TEST(SoftwareDivide, BySingleAgreesWithTheGeneralDivisionOnRandomOperands) {
    std::mt19937_64 random(23);
    for (int i = 0; i < 200000; ++i) {
        auto signExponent = std::uint16_t(0x3FFF - 200 + random() % 400 + (random() & 0x8000));
        auto right = std::uint32_t((random() & 0x807FFFFFu) | ((1 + random() % 254) << 23));  // normal
        expectSameAsGeneral(makeWorkingValue(signExponent, random() | (1ull << 63)), right);
    }
}

}  // namespace
}  // namespace tarvenox

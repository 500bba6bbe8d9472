// SPDX-License-Identifier: MIT
// The software square root's integer root on every processor (the x87
// comparison is software_differential_x87_test): the estimate at the edges
// of its table's intervals, at perfect squares and their neighbours and at
// both ends of the range, and the correction from estimates that are off;
// the rounded short root of a loaded single over every significand, and its roots
// by value at the edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/arith/single.h"
#include "platform/arith/software_unit.h"

namespace tarvenox {
namespace {

using software::format::u128;

// floor(sqrt(n)), one bit at a time.
std::uint64_t referenceRoot(u128 n) {
    std::uint64_t root = 0;
    for (int bit = 63; bit >= 0; --bit) {
        std::uint64_t candidate = root | (1ull << bit);
        if (u128(candidate) * candidate <= n) root = candidate;
    }
    return root;
}

void expectExactRoot(u128 n) {
    u128 remainder = 0;
    std::uint64_t root = software::format::integerSquareRoot(std::uint64_t(n >> 64), std::uint64_t(n), remainder);
    std::uint64_t expected = referenceRoot(n);
    ASSERT_EQ(root, expected) << std::hex << std::uint64_t(n >> 64) << " " << std::uint64_t(n);
    ASSERT_TRUE(remainder == n - u128(expected) * expected);
}

TEST(SoftwareSquareRoot, IntegerRootIsExactWhereTheEstimateIsWeakest) {
    std::vector<u128> cases = {u128(1) << 126, ~u128(0), (u128(~0ull) << 64), (u128(1) << 127) - 1};
    // Each table interval's ends, with the low word empty, half and full.
    for (std::uint64_t index = 256; index < 1024; ++index)
        for (std::uint64_t high : {index << 54, (index << 54) - 1, (index << 54) + 1})
            for (std::uint64_t low : {0ull, 1ull << 63, ~0ull})
                if (high >= (1ull << 62)) cases.push_back((u128(high) << 64) | low);
    // Perfect squares, one and two either side, and the largest n of a root.
    std::mt19937_64 random(15);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t root = random() | (1ull << 63);
        u128 square = u128(root) * root;
        u128 last = square + 2 * u128(root);
        for (u128 n : {square, square + 1, square - 1, square - 2, last, last - 1})
            if ((n >> 126) != 0) cases.push_back(n);
    }
    for (u128 n : cases) expectExactRoot(n);
}

TEST(SoftwareSquareRoot, CorrectionFindsTheRootFromEitherSide) {
    std::mt19937_64 random(16);
    for (int i = 0; i < 1000; ++i) {
        u128 n = (u128(random() | (1ull << 62)) << 64) | random();
        std::uint64_t expected = referenceRoot(n);
        for (int offset : {-3, -2, 2, 3}) {
            std::uint64_t estimate = expected + std::uint64_t(std::int64_t(offset));
            if ((estimate >> 63) == 0) continue;
            u128 rest = n - u128(estimate) * estimate;
            ASSERT_EQ(software::format::correctedRoot(estimate, rest), expected) << offset;
            ASSERT_TRUE(rest == n - u128(expected) * expected);
        }
    }
}

// Every x the short root meets, 2m and 4m for each 24-bit significand m:
// sqrt(x 2^102) rounded to nearest, (q - 1/2)^2 < n < (q + 1/2)^2, and
// inexact exactly when q^2 is not n.
TEST(SoftwareSquareRoot, ShortRootRoundsRightForEverySingleSignificand) {
    for (int shift : {1, 2}) {
        for (std::uint64_t m = 1u << 23; m < (1u << 24); ++m) {
            std::uint64_t x = m << shift;
            bool inexact = false;
            std::uint64_t q = software::format::shortSquareRoot(x, inexact);
            u128 n = u128(x) << 102, square = u128(q) * q;
            ASSERT_TRUE((q >> 63) != 0 && square - q < n && n <= square + q) << std::hex << x;
            ASSERT_EQ(inexact, square != n) << std::hex << x;
        }
    }
}

// Roots of loaded singles as the x87 gives them: exact squares, the
// smallest and largest significands at even and odd exponents, the largest
// single, denormals, and the significands whose roots come nearest to half
// way between two results and nearest to a result from either side.
TEST(SoftwareSquareRoot, RootsOfLoadedSinglesAtTheEdges) {
    struct Case {
        std::uint32_t single;
        std::uint16_t signExponent;
        std::uint64_t significand;
        bool inexact;
    };
    const Case cases[] = {
        {0x3F800000u, 0x3FFF, 0x8000000000000000ull, false},  // 1
        {0x40000000u, 0x3FFF, 0xB504F333F9DE6484ull, true},   // 2
        {0x40800000u, 0x4000, 0x8000000000000000ull, false},  // 4
        {0x40100000u, 0x3FFF, 0xC000000000000000ull, false},  // 2.25
        {0x41100000u, 0x4000, 0xC000000000000000ull, false},  // 9
        {0x4B7FE001u, 0x400A, 0xFFF0000000000000ull, false},  // 4095^2
        {0x3F7FFFFFu, 0x3FFE, 0xFFFFFF7FFFFFE000ull, true},   // largest significand, odd exponent
        {0x3FFFFFFFu, 0x3FFF, 0xB504F2D97764B3E7ull, true},   // largest significand, even exponent
        {0x7F7FFFFFu, 0x403E, 0xFFFFFF7FFFFFE000ull, true},   // largest single
        {0x00800000u, 0x3FC0, 0x8000000000000000ull, false},  // smallest normal single
        {0x00000001u, 0x3FB4, 0xB504F333F9DE6484ull, true},   // denormals
        {0x00000002u, 0x3FB5, 0x8000000000000000ull, false},
        {0x007FFFFFu, 0x3FBF, 0xFFFFFEFFFFFF8000ull, true},
        {0x3FC3C716u, 0x3FFF, 0x9E4D53F696C87B38ull, true},   // nearest half way, even exponent
        {0x4018715Bu, 0x3FFF, 0xC58C6179A8D12D22ull, true},   // nearest half way, odd exponent
        {0x3FCB2339u, 0x3FFF, 0xA14009EC27627760ull, true},   // just above a result
        {0x404D24ABu, 0x3FFF, 0xE52A478E38A3E50Eull, true},
        {0x3FF08C0Cu, 0x3FFF, 0xAF788A6ABEF702F3ull, true},   // just below a result
        {0x40795E0Du, 0x3FFF, 0xFCA9743B98A7D05Dull, true},
    };
    for (const Case& c : cases) {
        WorkingValue operand = software::load(singleFromBits(c.single));  // a denormal raises its bit here
        software::statusFlags = 0;
        WorkingValue root = software::squareRoot(operand);
        EXPECT_EQ(root.signExponent, c.signExponent) << std::hex << c.single;
        EXPECT_EQ(root.significand, c.significand) << std::hex << c.single;
        EXPECT_EQ(software::statusFlags, c.inexact ? software::format::precisionFlag : 0) << std::hex << c.single;
    }
}

}  // namespace
}  // namespace tarvenox

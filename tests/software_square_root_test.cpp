// The software square root's integer root on every processor (the x87
// comparison is software_differential_x87_test): the estimate at the edges
// of its table's intervals, at perfect squares and their neighbours and at
// both ends of the range, and the correction from estimates that are off.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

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

}  // namespace
}  // namespace tarvenox

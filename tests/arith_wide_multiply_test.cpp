// SPDX-License-Identifier: MIT
// The portable 64 x 64 -> 128-bit products against the 128-bit type's own
// products (the compiler's, or on i386 and armhf the two-word type, which
// arith_wide_integer_test checks on its own): every pair of a table of edge
// operands (the carries between the 32-bit halves), then random pairs, some
// with runs of ones that make those carries likely; and the product by an
// operand whose low half is zero wherever one is.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/arith/wide_multiply.h"
#include "support/random_bits.h"

namespace tarvenox {
namespace {

using wide::i128;
using wide::u128;

const std::vector<std::uint64_t> edgeOperands = {
    0,
    1,
    2,
    3,
    0x7FFFFFFFull,
    0x80000000ull,
    0xFFFFFFFFull,
    0x100000000ull,
    0x100000001ull,
    0x1FFFFFFFFull,
    0xFFFFFFFF00000000ull,
    0xFFFFFFFF00000001ull,
    0xFFFFFFFF80000000ull,
    0x00000000FFFFFFFEull,
    0x7FFFFFFFFFFFFFFFull,
    0x8000000000000000ull,
    0x8000000000000001ull,
    0xC90FDAA22168C235ull,
    0xFFFFFFFFFFFFFFFEull,
    0xFFFFFFFFFFFFFFFFull,
};

void expectSameProducts(std::uint64_t a, std::uint64_t b) {
    const u128 expected = u128(a) * b;
    const wide::Words words = wide::productWordsPortable(a, b);
    ASSERT_EQ(words.high, std::uint64_t(expected >> 64)) << std::hex << a << " x " << b;
    ASSERT_EQ(words.low, std::uint64_t(expected)) << std::hex << a << " x " << b;
    ASSERT_TRUE(wide::productOf(a, b) == expected) << std::hex << a << " x " << b;
    const wide::Words skipping = wide::productWordsSkippingZeroHalf(a, b);
    ASSERT_EQ(skipping.high, words.high) << std::hex << a << " x " << b << " skipping a zero half";
    ASSERT_EQ(skipping.low, words.low) << std::hex << a << " x " << b << " skipping a zero half";
    if ((b & 0xFFFFFFFFull) == 0) {
        const wide::Words upper = wide::productWordsByUpperHalfPortable(a, b);
        ASSERT_EQ(upper.high, words.high) << std::hex << a << " x " << b << " by the upper half";
        ASSERT_EQ(upper.low, words.low) << std::hex << a << " x " << b << " by the upper half";
    }
    const auto signedA = std::int64_t(a);
    const auto signedB = std::int64_t(b);
    ASSERT_TRUE(wide::signedProductOfPortable(signedA, signedB) == i128(signedA) * signedB)
        << std::hex << a << " x " << b << " signed";
    ASSERT_TRUE(wide::signedProductOf(signedA, signedB) == i128(signedA) * signedB)
        << std::hex << a << " x " << b << " signed";
}

TEST(WideMultiply, EdgeOperandPairs) {
    for (std::uint64_t a : edgeOperands)
        for (std::uint64_t b : edgeOperands) expectSameProducts(a, b);
}

TEST(WideMultiply, RandomPairs) {
    testing::Random random{0x5EED0F128ull};
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t a = random.next();
        std::uint64_t b = random.next();
        // Now and then the operands get long runs of ones in both halves.
        if (i % 4 == 1) {
            a |= random.next() | random.next();
            b |= random.next() | random.next();
        }
        // And now and then one operand has its low half zero (a single's significand
        // among them) or is a small factor.
        if (i % 4 == 2) b = (b >> (32 + random.below(9))) << (32 + random.below(9));
        if (i % 4 == 3) b >>= 32 + random.below(32);
        expectSameProducts(a, b);
    }
}

// The portable form also holds in constant evaluation.
static_assert(wide::productWordsPortable(0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull).high ==
              0xFFFFFFFFFFFFFFFEull);
static_assert(wide::productWordsPortable(0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull).low == 1);

}  // namespace
}  // namespace tarvenox

// SPDX-License-Identifier: MIT
// The two-word 128-bit integers, the type of i386 and armhf, on every
// processor: against the compiler's own __int128 where it has one, on every
// pair of a table of edge operands (the carries and borrows between the
// words, the signs) and on random pairs; everywhere against identities that
// need no second 128-bit type, and a few values worked out beforehand.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/arith/wide_integer.h"
#include "support/random_bits.h"

namespace tarvenox {
namespace {

using wide::PortableI128;
using wide::PortableU128;

constexpr PortableU128 words(std::uint64_t high, std::uint64_t low) { return PortableU128::fromWords(high, low); }

const std::vector<PortableU128> edgeOperands = {
    0u,
    1u,
    2u,
    3u,
    0xFFFFFFFFull,
    0x7FFFFFFFFFFFFFFFull,
    0x8000000000000000ull,
    0xFFFFFFFFFFFFFFFFull,
    words(1, 0),
    words(1, 1),
    words(1, ~0ull),
    words(0xFFFFFFFFull, 0xFFFFFFFF00000000ull),
    words(0x7FFFFFFFFFFFFFFFull, ~0ull),
    words(0x8000000000000000ull, 0),
    words(0x8000000000000000ull, 1),
    words(0xC90FDAA22168C234ull, 0xC4C6628B80DC1CD1ull),
    words(~0ull, 0),
    words(~0ull, ~0ull - 1),
    words(~0ull, ~0ull),
};

const std::vector<int> shiftCounts = {0, 1, 31, 32, 33, 63, 64, 65, 96, 126, 127};

// a x b from shifts and additions alone, independent of the word products.
PortableU128 shiftAndAddProduct(PortableU128 a, PortableU128 b) {
    PortableU128 sum = 0u;
    for (int bit = 0; bit < 128; ++bit)
        if (((b >> bit) & 1u) != 0) sum += a << bit;
    return sum;
}

void expectIdentities(PortableU128 a, PortableU128 b) {
    ASSERT_TRUE((a + b) - b == a);
    ASSERT_TRUE(a - b == -(b - a));
    ASSERT_TRUE((a < b) == (b > a) && (a == b) == !(a < b || b < a));
    ASSERT_TRUE((a < b) == ((a - b) > a));  // a borrow iff a < b
    ASSERT_TRUE(a * b == shiftAndAddProduct(a, b));
    ASSERT_TRUE((a | b) - (a & b) == (a ^ b));
    if (b != 0u) {
        const PortableU128 quotient = a / b;
        const PortableU128 remainder = a % b;
        ASSERT_TRUE(remainder < b);
        ASSERT_TRUE(quotient * b + remainder == a);
        ASSERT_TRUE(quotient == 0u || shiftAndAddProduct(quotient, b) / quotient == b);  // no wrap
    }
    const auto signedA = PortableI128(a);
    const auto signedB = PortableI128(b);
    const PortableU128 signBit = PortableU128(1u) << 127;  // the signed order is the unsigned one, sign flipped
    ASSERT_TRUE((signedA < signedB) == ((a ^ signBit) < (b ^ signBit)));
    ASSERT_TRUE(PortableU128(signedA + signedB) == a + b && PortableU128(signedA * signedB) == a * b);
}

void expectShiftIdentities(PortableU128 a, int count) {
    const PortableU128 kept = ~PortableU128(0u) >> count;
    ASSERT_TRUE(((a << count) >> count) == (a & kept));
    ASSERT_TRUE(((a >> count) << count) == (a & ~(~PortableU128(0u) >> (127 - count) >> 1)));
    // The arithmetic shift: the logical one with the sign's bits above it.
    const auto signedShift = PortableU128(PortableI128(a) >> count);
    const PortableU128 fill = PortableI128(a) < 0 ? ~kept : PortableU128(0u);
    ASSERT_TRUE(signedShift == ((a >> count) | fill));
}

#ifdef __SIZEOF_INT128__
using Builtin = unsigned __int128;
using SignedBuiltin = __int128;

Builtin builtinOf(PortableU128 value) { return (Builtin(value.high()) << 64) | value.low(); }

void expectSameAsBuiltin(PortableU128 a, PortableU128 b) {
    const Builtin x = builtinOf(a);
    const Builtin y = builtinOf(b);
    ASSERT_TRUE(builtinOf(a + b) == x + y);
    ASSERT_TRUE(builtinOf(a - b) == x - y);
    ASSERT_TRUE(builtinOf(a * b) == x * y);
    ASSERT_TRUE(builtinOf(a | b) == (x | y) && builtinOf(a & b) == (x & y) && builtinOf(~a) == ~x);
    ASSERT_EQ(a < b, x < y);
    ASSERT_EQ(a == b, x == y);
    ASSERT_EQ(PortableI128(a) < PortableI128(b), SignedBuiltin(x) < SignedBuiltin(y));
    ASSERT_EQ(std::uint64_t(a), std::uint64_t(x));
    ASSERT_EQ(std::int64_t(PortableI128(a)), std::int64_t(SignedBuiltin(x)));
    ASSERT_EQ(std::uint32_t(a), std::uint32_t(x));
    ASSERT_EQ(bool(a), bool(x));
    if (y != 0) {
        ASSERT_TRUE(builtinOf(a / b) == x / y);
        ASSERT_TRUE(builtinOf(a % b) == x % y);
    }
    for (int count : shiftCounts) {
        ASSERT_TRUE(builtinOf(a << count) == x << count);
        ASSERT_TRUE(builtinOf(a >> count) == x >> count);
        ASSERT_TRUE(builtinOf(PortableU128(PortableI128(a) >> count)) == Builtin(SignedBuiltin(x) >> count));
    }
    ASSERT_TRUE(builtinOf(PortableU128(std::int64_t(b.low()))) == Builtin(std::int64_t(b.low())));
}
#endif

void expectBothForms(PortableU128 a, PortableU128 b) {
    expectIdentities(a, b);
#ifdef __SIZEOF_INT128__
    expectSameAsBuiltin(a, b);
#endif
}

TEST(WideInteger, EdgeOperandPairs) {
    for (PortableU128 a : edgeOperands) {
        for (PortableU128 b : edgeOperands) expectBothForms(a, b);
        for (int count : shiftCounts) expectShiftIdentities(a, count);
    }
}

TEST(WideInteger, RandomPairs) {
    testing::Random random{0x5EED0F1281ull};
    for (int i = 0; i < 20000; ++i) {
        PortableU128 a = words(random.next(), random.next());
        PortableU128 b = words(random.next(), random.next());
        // Now and then a short operand, or one with a long run of ones.
        if (i % 4 == 1) b = b >> (64 + random.below(64));
        if (i % 4 == 2) a = a | words(~0ull >> random.below(64), ~0ull << random.below(64));
        if (i % 4 == 3) b = b >> random.below(128);
        expectBothForms(a, b);
        expectShiftIdentities(a, int(random.below(128)));
    }
}

// Values worked out beforehand, in constant evaluation.
constexpr PortableU128 piWords = words(0xC90FDAA22168C234ull, 0xC4C6628B80DC1CD1ull);
static_assert(PortableU128(~0ull) * ~0ull == words(0xFFFFFFFFFFFFFFFEull, 1));
static_assert(piWords * words(1, 3) == words(0x1FF5F271E516636Full, 0x4E5327A282945673ull));
static_assert(-piWords == words(0x36F0255DDE973DCBull, 0x3B399D747F23E32Full));
static_assert((words(1ull << 63, 12345) / 3u) == words(0x2AAAAAAAAAAAAAAAull, 0xAAAAAAAAAAAABABDull));
static_assert((words(1ull << 63, 12345) % 3u) == 2u);
static_assert(piWords / 0xC4C6628B80DC1CD1ull == words(1, 0x0593C8AC27DFAE9Aull));
static_assert(piWords % 0xC4C6628B80DC1CD1ull == 0x4AE3DC7D6FCDB917ull);
static_assert(PortableU128(PortableI128(piWords) >> 70) == words(~0ull, 0xFF243F6A8885A308ull));
static_assert(PortableI128(-1) < PortableI128(0) && PortableU128(-1) == words(~0ull, ~0ull));
static_assert((words(1, 0) >> 64) == 1u && (PortableU128(1u) << 127) == words(1ull << 63, 0));

}  // namespace
}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// The software unit's view of the double-extended format: field helpers, the
// status bits, and the one rounding step every operation ends with. Kept
// inline so that each operation compiles into a single straight path.
#include <bit>
#include <cassert>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/arith/comparison.h"
#include "platform/arith/double_conversion.h"
#include "platform/arith/processor.h"
#include "platform/arith/single.h"
#include "platform/arith/software_status.h"
#include "platform/arith/wide_multiply.h"
#include "platform/arith/working_value.h"
#include "platform/arith/x87_format.h"

namespace tarvenox::software::format {

using wide::u128;

using native::denormalFlag;
using native::invalidFlag;
using native::overflowFlag;
using native::precisionFlag;
using native::underflowFlag;
using native::zeroDivideFlag;

using native::exponentBias;
using native::leadingBit;
using native::quietBit;
using native::specialExponent;
constexpr std::uint64_t halfUnit = 1ull << 63;  // an "extra" word of exactly one half

// Built as two whole words: written field by field, the exponent would be
// merged into whatever the second word held before (its padding), a chain
// through a spilled register on every operation.
inline WorkingValue pack(bool sign, int exponent, std::uint64_t significand) {
    // The second word is 32 bits where a 64-bit word is aligned to 4 (i386).
    using Rest = std::conditional_t<sizeof(WorkingValue) == 16, std::uint64_t, std::uint32_t>;
    struct Words {
        std::uint64_t significand;
        Rest signExponent;
    };
    static_assert(sizeof(Words) == sizeof(WorkingValue));
    return std::bit_cast<WorkingValue>(Words{significand, (sign ? 0x8000u : 0u) | unsigned(exponent)});
}
inline WorkingValue zeroValue(bool sign) { return pack(sign, 0, 0); }
inline WorkingValue infinityValue(bool sign) { return pack(sign, specialExponent, leadingBit); }
// The "indefinite" NaN the unit delivers for a masked invalid operation.
inline WorkingValue defaultNaN() { return WorkingValue{0xC000000000000000ull, 0xFFFF}; }

inline bool isNaN(WorkingValue v) { return biasedExponentOf(v) == specialExponent && (v.significand << 1) != 0; }
inline bool isSignalingNaN(WorkingValue v) { return isNaN(v) && (v.significand & quietBit) == 0; }
inline bool isInfinity(WorkingValue v) { return biasedExponentOf(v) == specialExponent && (v.significand << 1) == 0; }
inline bool isZero(WorkingValue v) { return biasedExponentOf(v) == 0 && v.significand == 0; }

// A finite non-zero value with its leading bit set; denormals are brought to
// this form with an exponent of zero or below.
struct Unpacked {
    bool sign;
    int exponent;
    std::uint64_t significand;
};

inline Unpacked unpackDenormal(WorkingValue v) {
    int shift = __builtin_clzll(v.significand);
    return Unpacked{signOf(v), 1 - shift, v.significand << shift};
}

// Any finite non-zero value, normal or denormal.
inline Unpacked unpackFinite(WorkingValue v) {
    if (biasedExponentOf(v) == 0) return unpackDenormal(v);
    return Unpacked{signOf(v), biasedExponentOf(v), v.significand};
}

// A single's fields in the working format: loading is exact.
struct SingleFields {
    bool sign;
    int exponent;  // biased as the working format
    std::uint64_t significand;
};
inline SingleFields normalSingleFields(std::uint32_t bits) {
    return SingleFields{(bits >> 31) != 0, int((bits >> 23) & 0xFF) - 127 + exponentBias,
                        // The exponent's lowest bit lands on the leading bit, set anyway.
                        (std::uint64_t(bits) << 40) | leadingBit};
}
// Exponent field 0 or 0xFF, in one test: the field plus one is then 0 or 1.
inline bool isSpecialOrTinySingle(std::uint32_t bits) { return (((bits >> 23) + 1) & 0xFF) < 2; }

// Rare paths of the rounding step: results beyond the format or below its
// normal range.
WorkingValue roundPackOutside(bool sign, int exponent, std::uint64_t significand, std::uint64_t extra);

// Rounds sign x (significand + extra / 2^64) x 2^(exponent - bias - 63) to
// the format, to nearest with ties to even, setting the status bits as the
// unit does. The significand has its leading bit set; the exponent may lie
// outside the format's range.
[[gnu::always_inline]]
inline WorkingValue roundPack(bool sign, int exponent, std::uint64_t significand, std::uint64_t extra) {
    if (unsigned(exponent - 1) >= unsigned(specialExponent - 1)) [[unlikely]]
        return roundPackOutside(sign, exponent, significand, extra);
    if (extra != 0) {
        raiseFlags(precisionFlag);
        if (extra > halfUnit || (extra == halfUnit && (significand & 1))) {
            if (++significand == 0) [[unlikely]] {
                significand = leadingBit;
                if (++exponent == specialExponent) {
                    statusFlags |= overflowFlag;
                    return infinityValue(sign);
                }
            }
        }
    }
    return pack(sign, exponent, significand);
}

// The result of an operation with a NaN operand (either may be NaN): a
// signaling NaN is made quiet and raises invalid; of two NaNs the one with
// the larger significand wins.
WorkingValue propagateNaN(WorkingValue left, WorkingValue right);
WorkingValue propagateNaN(WorkingValue value);

// A single as a working value, exactly (no status bits).
inline WorkingValue widenSingle(std::uint32_t bits) {
    bool sign = (bits >> 31) != 0;
    unsigned exponent = (bits >> 23) & 0xFF;
    std::uint64_t fraction = bits & 0x7FFFFF;
    if (exponent == 0xFF) return pack(sign, specialExponent, leadingBit | (fraction << 40));
    if (exponent != 0) return pack(sign, int(exponent) - 127 + exponentBias, (fraction | 0x800000) << 40);
    if (fraction == 0) return zeroValue(sign);
    int shift = __builtin_clzll(fraction);  // a single denormal is a normal working value
    return pack(sign, exponentBias - 86 - shift, fraction << shift);
}

// The single operand of an arithmetic instruction: a denormal single raises
// the denormal bit, unless the other operand is a NaN.
inline WorkingValue singleOperand(std::uint32_t bits, WorkingValue left) {
    if ((bits & 0x7F800000u) == 0 && (bits & 0x7FFFFFu) != 0 && !isNaN(left)) statusFlags |= denormalFlag;
    return widenSingle(bits);
}

// Normal and finite: the cores below take these directly.
inline bool ordinary(WorkingValue v) { return unsigned(biasedExponentOf(v) - 1) < unsigned(specialExponent - 1); }

// The cores on finite, non-zero operands.
[[gnu::always_inline]]
inline WorkingValue addCore(bool leftSign, int leftExponent, std::uint64_t left, bool rightSign,
                            int rightExponent, std::uint64_t right) {
    if (leftExponent < rightExponent || (leftExponent == rightExponent && left < right)) {
        std::swap(leftSign, rightSign);
        std::swap(leftExponent, rightExponent);
        std::swap(left, right);
    }
    // The smaller operand aligned to the larger one's last bit: a whole word
    // above it (high) and one below (low). Beyond 64 bits of gap the bits
    // shifted out of low are kept as a sticky bit.
    unsigned gap = unsigned(leftExponent - rightExponent);
    std::uint64_t high;
    std::uint64_t low;
    if (gap < 64) [[likely]] {
        high = right >> gap;
        low = (right << (63 - gap)) << 1;
    } else if (gap < 128) {
        high = 0;
        low = (right >> (gap - 64)) | (((right << (127 - gap)) << 1) != 0);
    } else {
        high = 0;
        low = 1;
    }
    if (leftSign == rightSign) {
        std::uint64_t sum = left + high;
        if (sum < left) {  // a carry out of the significand
            std::uint64_t extra = (low >> 1) | (sum << 63) | (low & 1);
            return roundPack(leftSign, leftExponent + 1, (sum >> 1) | leadingBit, extra);
        }
        return roundPack(leftSign, leftExponent, sum, low);
    }
    std::uint64_t differenceLow = 0 - low;
    std::uint64_t differenceHigh = left - high - (low != 0);
    if (differenceHigh & leadingBit) [[likely]]
        return roundPack(leftSign, leftExponent, differenceHigh, differenceLow);
    if ((differenceHigh | differenceLow) == 0) return zeroValue(false);  // exact cancellation is +0
    // Normalised on the two words: a 128-bit shift by a variable count is a
    // library call on some processors (wasm32). The leading bit is clear here.
    int leading = differenceHigh != 0 ? __builtin_clzll(differenceHigh) : 64 + __builtin_clzll(differenceLow);
    if (leading < 64) {
        differenceHigh = (differenceHigh << leading) | (differenceLow >> (64 - leading));
        differenceLow <<= leading;
    } else {
        differenceHigh = differenceLow << (leading - 64);
        differenceLow = 0;
    }
    return roundPack(leftSign, leftExponent - leading, differenceHigh, differenceLow);
}

[[gnu::always_inline]]
inline WorkingValue multiplyCore(bool sign, int leftExponent, std::uint64_t left, int rightExponent,
                                 std::uint64_t right) {
    auto [high, low] = wide::productWords(left, right);
    int exponent = leftExponent + rightExponent - exponentBias;
    if (high & leadingBit) return roundPack(sign, exponent + 1, high, low);
    return roundPack(sign, exponent, (high << 1) | (low >> 63), low << 1);
}

// (high:low) / divisor in plain 64-bit arithmetic, for any processor: two
// steps of one 32-bit quotient digit each on the normalised operands (long
// division in base 2^32, each digit estimated from the leading digits and
// corrected at most twice). The quotient must fit in 64 bits (high < divisor).
inline std::uint64_t divideWidePortable(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                        std::uint64_t& remainder) {
    assert(high < divisor);
    constexpr std::uint64_t digit = 1ull << 32;
    int shift = __builtin_clzll(divisor);
    divisor <<= shift;
    std::uint64_t top = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
    std::uint64_t bottom = low << shift;
    std::uint64_t divisorHigh = divisor >> 32;
    std::uint64_t divisorLow = divisor & (digit - 1);
    std::uint64_t bottomHigh = bottom >> 32;
    std::uint64_t bottomLow = bottom & (digit - 1);

    std::uint64_t quotientHigh = top / divisorHigh;
    std::uint64_t rest = top - quotientHigh * divisorHigh;
    while (quotientHigh >= digit || quotientHigh * divisorLow > ((rest << 32) | bottomHigh)) {
        --quotientHigh;
        rest += divisorHigh;
        if (rest >= digit) break;
    }
    std::uint64_t middle = (top << 32) + bottomHigh - quotientHigh * divisor;  // exact modulo 2^64

    std::uint64_t quotientLow = middle / divisorHigh;
    rest = middle - quotientLow * divisorHigh;
    while (quotientLow >= digit || quotientLow * divisorLow > ((rest << 32) | bottomLow)) {
        --quotientLow;
        rest += divisorHigh;
        if (rest >= digit) break;
    }
    remainder = ((middle << 32) + bottomLow - quotientLow * divisor) >> shift;
    return (quotientHigh << 32) | quotientLow;
}

// (high:low) / divisor; the quotient must fit in 64 bits (high < divisor):
// the x86-64's own divide, which traps otherwise, or the portable form.
inline std::uint64_t divideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor, std::uint64_t& remainder) {
#if defined(__x86_64__)
    std::uint64_t quotient;
    asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor) : "cc");
    return quotient;
#else
    return divideWidePortable(high, low, divisor, remainder);
#endif
}

[[gnu::always_inline]]
inline WorkingValue divideCore(bool sign, int leftExponent, std::uint64_t left, int rightExponent,
                               std::uint64_t right) {
    int exponent = leftExponent - rightExponent + exponentBias;
    std::uint64_t remainder;
    std::uint64_t quotient;
    if (left >= right) {
        quotient = divideWide(left >> 1, left << 63, right, remainder);
    } else {
        quotient = divideWide(left, 0, right, remainder);
        --exponent;
    }
    // The remainder against half the divisor stands for the bits beyond the 64th.
    // Above half: half and a bit; exactly half: half; below: a bit, if any.
    std::uint64_t rest = right - remainder;
    std::uint64_t extra = (std::uint64_t(remainder >= rest) << 63) | std::uint64_t(remainder != 0 && remainder != rest);
    return roundPack(sign, exponent, quotient, extra);
}

// floor((2^87 - 1) / divisor) for a single's 24-bit significand, exactly.
// It depends on the divisor alone, so it runs beside the dividend's work.
inline std::uint64_t singleReciprocal(std::uint32_t divisor) {
#if defined(__x86_64__)
    // The x86-64's own divide: fewer steps in flight than the double's.
    std::uint64_t remainder;
    return divideWide((1ull << 23) - 1, ~0ull, divisor, remainder);
#else
    // Without a 64-bit division: 2^85 / divisor from the double division
    // (good to about 52 bits, and correctly rounded on every processor
    // built for), a Newton step in 64-bit integers (within one of the true
    // value), then one check on what is left of 2^87 - 1 either way.
    auto first = truncatedOf(0x1p85 / double(divisor)) - 1;  // below 2^62: four times it fits
    auto scaled = std::uint64_t(first) << 2;
    auto error = std::int64_t(0 - scaled * divisor);  // 2^87 - scaled x divisor, below 2^36 in size
    // error x first / 2^85 from first's top 27 bits, so that it fits 64 bits.
    std::uint64_t reciprocal = scaled + std::uint64_t((error * (first >> 35)) >> 50);
    auto left = std::int64_t(~0ull - reciprocal * divisor);  // 2^87 - 1 - reciprocal x divisor
    return reciprocal + (left >= std::int64_t(divisor)) - (left < 0);
#endif
}

// The reciprocal of the last single divisor, kept: the number output
// divides by the same power of ten pass after pass, and the reciprocal
// depends on the divisor alone. Each thread keeps its own.
struct KeptReciprocal {
    std::uint32_t divisor = 0;    // no single's significand is 0
    std::uint64_t reciprocal = 0;
};
inline thread_local KeptReciprocal keptReciprocal;

// The precision bit, unless remainder is 0, divisor or twice it (the
// division by a single: its remainder lies below three divisors).
void raisePrecisionUnlessWhole(std::uint64_t remainder, std::uint32_t divisor);

// divideCore for a divisor of 24 significant bits (a single's), with no
// 128 / 64-bit division on the dividend: the quotient from the reciprocal's
// high product is the true one or up to two below, and the remainder, small
// enough to be exact modulo 2^64, makes it exact. The dividend's path is
// the product, one multiply back and comparisons of the remainder with
// multiples of half the divisor, which depend on the divisor alone. No
// exact half occurs (the dividend holds more factors of two than half the
// divisor), so the remainder against half the divisor decides alone.
[[gnu::always_inline]]
inline WorkingValue divideBySingleCore(bool sign, int leftExponent, std::uint64_t left, int rightExponent,
                                       std::uint32_t right) {
    int exponent = leftExponent - rightExponent + exponentBias;
    // quotient = floor(left x 2^shift / right), in [2^63, 2^64).
    bool below = left < (std::uint64_t(right) << 40);
    int shift = 23 + below;
    exponent -= below;
    KeptReciprocal& kept = keptReciprocal;
    if (right != kept.divisor) [[unlikely]]
        kept = {right, singleReciprocal(right)};
    // The reciprocal's high product, one more bit of it when the dividend
    // lies below, chosen without a branch (it goes either way at random).
#if defined(__x86_64__)
    // In asm: the compiler's own form sends the product's halves through
    // the stack.
    std::uint64_t estimate;
    std::uint64_t low;
    asm("mulq %[reciprocal]\n\t"
        "mov %%rdx, %[estimate]\n\t"
        "add %%rax, %%rax\n\t"  // the low half's top bit into the carry,
        "adc %%rdx, %%rdx\n\t"  // then under the doubled high half
        "test %[below], %[below]\n\t"
        "cmovnz %%rdx, %[estimate]"
        : [estimate] "=&r"(estimate), "=a"(low)
        : "a"(left), [reciprocal] "rm"(kept.reciprocal), [below] "r"(std::uint32_t(below))
        : "rdx", "cc");
#else
    // A dividend loaded from a single (the number output's) has its low half zero.
    const wide::Words product = wide::productWordsSkippingZeroHalf(kept.reciprocal, left);
    std::uint64_t high = product.high;
    std::uint64_t once = (high << 1) | (product.low >> 63);
    std::uint64_t estimate = below ? once : high;
#endif
    std::uint64_t remainder = (left << shift) - estimate * right;  // in [0, 3 right)
    if (unsigned(exponent - 1) >= unsigned(specialExponent - 1)) [[unlikely]] {
        std::uint64_t steps = (remainder >= right) + (remainder >= 2 * std::uint64_t(right));
        remainder -= steps * right;
        return roundPack(sign, exponent, estimate + steps,
                         (std::uint64_t((remainder << 1) > right) << 63) | (remainder != 0));
    }
    // Inexact unless the remainder is a whole multiple of the divisor; the
    // bit, once set, stays, and the test is then left out.
    if ((statusFlags & precisionFlag) == 0) [[unlikely]]
        raisePrecisionUnlessWhole(remainder, right);
    // The quotient rounded: one more for each odd multiple of half the
    // divisor below the remainder. Rounding up never carries out: the
    // quotient is all ones only by 1.0.
    std::uint64_t half = right >> 1;  // no remainder is exactly half a divisor
    std::uint64_t quotient = estimate;
#if defined(__x86_64__)
    // Each comparison's carry added in turn: the compiler's own form makes
    // a byte of one and widens it first, a step more after the remainder.
    asm("cmp %[remainder], %[half1]\n\tadc $0, %[quotient]\n\t"
        "cmp %[remainder], %[half3]\n\tadc $0, %[quotient]\n\t"
        "cmp %[remainder], %[half5]\n\tadc $0, %[quotient]"
        : [quotient] "+r"(quotient)
        : [remainder] "r"(remainder), [half1] "r"(half), [half3] "r"(half + right),
          [half5] "r"(half + 2 * std::uint64_t(right))
        : "cc");
#else
    quotient += (remainder > half) + (remainder > half + right) + (remainder > half + 2 * std::uint64_t(right));
#endif
    return pack(sign, exponent, quotient);
}

}  // namespace tarvenox::software::format

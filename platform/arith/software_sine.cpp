// SPDX-License-Identifier: MIT
// The sine: the argument's magnitude is reduced by pi/4 (the 64-bit constant
// the unit's reduction uses) to r in [0, pi/4) and an octant, then one of two
// polynomials gives sin r or cos r (software_sine_coefficients.h). Arguments
// below pi/4 are not reduced. The caller has checked the range (|x| < 2^31).
#include <cstdint>
#include <utility>

#include "platform/arith/software_unit.h"
#include "platform/arith/software_sine_coefficients.h"
#include "platform/arith/wide_multiply.h"

namespace tarvenox::software {

using namespace format;

namespace {

constexpr WorkingValue quarterPi = makeWorkingValue(0x3FFE, 0xC90FDAA22168C235);
constexpr WorkingValue one = makeWorkingValue(0x3FFF, 0x8000000000000000);

#if defined(__wasm__)
// wasm32 passes and returns a working value through memory, which costs a
// call to the general forms as much as the step itself: there the steps are
// inline, the rare operands out of line.
[[gnu::always_inline]] inline WorkingValue times(WorkingValue a, WorkingValue b) {
    if (ordinary(a) && ordinary(b)) [[likely]]
        return multiplyCore(signOf(a) != signOf(b), biasedExponentOf(a), a.significand, biasedExponentOf(b),
                            b.significand);
    return multiplySpecial(a, b);
}
[[gnu::always_inline]] inline WorkingValue plus(WorkingValue a, WorkingValue b) {
    if (ordinary(a) && ordinary(b)) [[likely]]
        return addCore(signOf(a), biasedExponentOf(a), a.significand, signOf(b), biasedExponentOf(b), b.significand);
    return addSpecial(a, b);
}
#else
// The steps on the general forms, out of line: inlined, the polynomials
// would be slower.
inline WorkingValue times(WorkingValue a, WorkingValue b) { return multiplyValues(a, b); }
inline WorkingValue plus(WorkingValue a, WorkingValue b) { return addValues(a, b); }
#endif

// The polynomials on the general steps: any operands, every status bit.
// Rare, and out of line: the common path stays small.
[[gnu::noinline, gnu::cold]] WorkingValue sinePolynomialSteps(WorkingValue r) {
    WorkingValue z = times(r, r);
    WorkingValue t = sineCoefficients[6];
    for (int k = 5; k >= 0; --k) t = plus(times(t, z), sineCoefficients[k]);
    return plus(r, times(times(t, z), r));
}

[[gnu::noinline, gnu::cold]] WorkingValue cosinePolynomialSteps(WorkingValue r) {
    WorkingValue z = times(r, r);
    WorkingValue v = cosineCoefficients[6];
    for (int k = 5; k >= 0; --k) v = plus(times(v, z), cosineCoefficients[k]);
    return plus(one, times(v, z));
}

// The same steps for the common case: unpacked from step to step, inline,
// with no operand tests. Each step rounds as multiplyCore and addCore do;
// the precision bit is gathered and raised once at the end. For 2^-1000 <=
// |r| < 1 (the octant's r, unless tiny) every step's value lies between
// 2^-3100 and 2, far inside the normal range, so no step there can raise
// other bits; nor can a sum cancel (each term is below a twelfth of the one
// it is added to), which would send the polynomial to the general steps,
// as operands outside that range are sent.
struct Normal {
    std::uint64_t significand;
    int exponent;
    bool sign;
};

struct Chain {
    std::uint64_t inexact = 0;
    bool cancelled = false;
};

constexpr int lowestChainExponent = exponentBias - 1000;
constexpr int highestChainExponent = exponentBias - 1;
inline bool withinChainRange(WorkingValue r) {
    return unsigned(biasedExponentOf(r) - lowestChainExponent) <= unsigned(highestChainExponent - lowestChainExponent);
}

constexpr Normal normalOf(WorkingValue v) { return Normal{v.significand, biasedExponentOf(v), signOf(v)}; }

// roundPack's common path, for exponents far inside the format's range.
[[gnu::always_inline]] inline Normal rounded(bool sign, int exponent, std::uint64_t significand,
                                             std::uint64_t extra, Chain& chain) {
    chain.inexact |= extra;
    if (extra > halfUnit || (extra == halfUnit && (significand & 1))) {
        if (++significand == 0) [[unlikely]] {
            significand = leadingBit;
            ++exponent;
        }
    }
    return Normal{significand, exponent, sign};
}

[[gnu::always_inline]] inline Normal times(Normal a, Normal b, Chain& chain) {
    auto [high, low] = wide::productWords(a.significand, b.significand);
    int exponent = a.exponent + b.exponent - exponentBias;
    if (high & leadingBit) return rounded(a.sign != b.sign, exponent + 1, high, low, chain);
    return rounded(a.sign != b.sign, exponent, (high << 1) | (low >> 63), low << 1, chain);
}

// addCore's alignment, sum and normalisation.
[[gnu::always_inline]] inline Normal plus(Normal a, Normal b, Chain& chain) {
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) std::swap(a, b);
    unsigned gap = unsigned(a.exponent - b.exponent);
    std::uint64_t high;
    std::uint64_t low;
    if (gap < 64) [[likely]] {
        high = b.significand >> gap;
        low = (b.significand << (63 - gap)) << 1;
    } else if (gap < 128) {
        high = 0;
        low = (b.significand >> (gap - 64)) | (((b.significand << (127 - gap)) << 1) != 0);
    } else {
        high = 0;
        low = 1;
    }
    if (a.sign == b.sign) {
        std::uint64_t sum = a.significand + high;
        if (sum < a.significand)
            return rounded(a.sign, a.exponent + 1, (sum >> 1) | leadingBit, (low >> 1) | (sum << 63) | (low & 1),
                           chain);
        return rounded(a.sign, a.exponent, sum, low, chain);
    }
    std::uint64_t differenceLow = 0 - low;
    std::uint64_t differenceHigh = a.significand - high - (low != 0);
    if (differenceHigh & leadingBit) [[likely]]
        return rounded(a.sign, a.exponent, differenceHigh, differenceLow, chain);
    if ((differenceHigh | differenceLow) == 0) [[unlikely]] {
        chain.cancelled = true;
        return a;
    }
    int leading = differenceHigh != 0 ? __builtin_clzll(differenceHigh) : 64 + __builtin_clzll(differenceLow);
    if (leading < 64) {
        differenceHigh = (differenceHigh << leading) | (differenceLow >> (64 - leading));
        differenceLow <<= leading;
    } else {
        differenceHigh = differenceLow << (leading - 64);
        differenceLow = 0;
    }
    return rounded(a.sign, a.exponent - leading, differenceHigh, differenceLow, chain);
}

template <const WorkingValue (&coefficients)[7]>
[[gnu::always_inline]] inline Normal hornerSteps(Normal z, Chain& chain) {
    Normal t = normalOf(coefficients[6]);
    // The coefficient first: it is the larger term, so plus need not swap.
#pragma GCC unroll 6
    for (int k = 5; k >= 0; --k) t = plus(normalOf(coefficients[k]), times(t, z, chain), chain);
    return t;
}

// The value of a chain that did not cancel, its precision bit raised; false
// when the general steps must take it.
[[gnu::always_inline]] inline bool finished(Normal n, const Chain& chain, WorkingValue& result) {
    if (chain.cancelled) [[unlikely]]
        return false;
    if (chain.inexact != 0) raiseFlags(precisionFlag);
    result = pack(n.sign, n.exponent, n.significand);
    return true;
}

WorkingValue sinePolynomial(WorkingValue r) {
    if (withinChainRange(r)) [[likely]] {
        Chain chain;
        Normal x = normalOf(r);
        Normal z = times(x, x, chain);
        Normal t = hornerSteps<sineCoefficients>(z, chain);
        WorkingValue result;
        if (finished(plus(x, times(times(t, z, chain), x, chain), chain), chain, result)) return result;
    }
    return sinePolynomialSteps(r);
}

WorkingValue cosinePolynomial(WorkingValue r) {
    if (withinChainRange(r)) [[likely]] {
        Chain chain;
        Normal x = normalOf(r);
        Normal z = times(x, x, chain);
        Normal v = hornerSteps<cosineCoefficients>(z, chain);
        WorkingValue result;
        if (finished(plus(normalOf(one), times(v, z, chain), chain), chain, result)) return result;
    }
    return cosinePolynomialSteps(r);
}

bool belowQuarterPi(WorkingValue magnitude) {
    return magnitude.signExponent < quarterPi.signExponent ||
           (magnitude.signExponent == quarterPi.signExponent && magnitude.significand < quarterPi.significand);
}

// An argument of pi/4 or more, reduced first; out of line, for the same
// reason as the general steps.
[[gnu::noinline]] WorkingValue reducedSine(WorkingValue radians) {
    // |x| = N x 2^-64 and pi/4 = P x 2^-64 with N = significand x 2^(e+1),
    // 0 <= e + 1 <= 31: one integer division gives the exact remainder and
    // the octant, as the unit's partial remainder would.
    int shift = biasedExponentOf(radians) - exponentBias + 1;
    std::uint64_t high = shift == 0 ? 0 : radians.significand >> (64 - shift);
    std::uint64_t low = radians.significand << shift;
    std::uint64_t remainder;
    unsigned octant = unsigned(divideWide(high, low, quarterPi.significand, remainder)) & 7;
    WorkingValue r = zeroValue(false);
    if (remainder != 0) {
        int leading = __builtin_clzll(remainder);
        r = pack(false, exponentBias - 1 - leading, remainder << leading);
    }
    if (octant & 1) r = subtractValues(quarterPi, r);
    WorkingValue result = ((octant + 1) & 2) ? cosinePolynomial(r) : sinePolynomial(r);
    bool negative = signOf(radians) != (octant >= 4);
    if (negative && !isZero(result)) result.signExponent ^= 0x8000;
    return result;
}

}  // namespace

WorkingValue sine(WorkingValue radians) {
    if (isNaN(radians)) return propagateNaN(radians);
    if (isInfinity(radians)) {
        statusFlags |= invalidFlag;
        return defaultNaN();
    }
    if (isZero(radians)) return radians;
    WorkingValue magnitude = makeWorkingValue(radians.signExponent & 0x7FFF, radians.significand);
    if (belowQuarterPi(magnitude)) return sinePolynomial(radians);
    return reducedSine(radians);
}

}  // namespace tarvenox::software

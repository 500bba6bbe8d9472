// SPDX-License-Identifier: MIT
// The sine: the argument's magnitude is reduced by pi/4 (the 64-bit constant
// the unit's reduction uses) to r in [0, pi/4) and an octant, then one of two
// polynomials gives sin r or cos r (software_sine_coefficients.h). Arguments
// below pi/4 are not reduced. The caller has checked the range (|x| < 2^31).
#include "platform/arith/software_unit.h"
#include "platform/arith/software_sine_coefficients.h"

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

WorkingValue sinePolynomial(WorkingValue r) {
    WorkingValue z = times(r, r);
    WorkingValue t = sineCoefficients[6];
    for (int k = 5; k >= 0; --k) t = plus(times(t, z), sineCoefficients[k]);
    return plus(r, times(times(t, z), r));
}

WorkingValue cosinePolynomial(WorkingValue r) {
    WorkingValue z = times(r, r);
    WorkingValue v = cosineCoefficients[6];
    for (int k = 5; k >= 0; --k) v = plus(times(v, z), cosineCoefficients[k]);
    return plus(one, times(v, z));
}

bool belowQuarterPi(WorkingValue magnitude) {
    return magnitude.signExponent < quarterPi.signExponent ||
           (magnitude.signExponent == quarterPi.signExponent && magnitude.significand < quarterPi.significand);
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

}  // namespace tarvenox::software

// SPDX-License-Identifier: MIT
// The software sine against MPFR: within a few units of the 64th significand
// bit of the true sine on [-pi/4, pi/4] (every single there with
// TARVENOX_LONG=1, a sample otherwise), and of the sine of the exactly reduced
// argument beyond; and bit for bit, status bits included, the polynomials
// as a chain of the unit's general steps (the sine's own fast path must
// round each step as they do). Beside FSIN: software_sine_x87_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <mpfr.h>

#include "platform/arith/software_sine_coefficients.h"
#include "platform/arith/software_unit.h"
#include "support/random_bits.h"

namespace tarvenox {
namespace {

namespace sw = software;

constexpr std::uint32_t quarterPiSingle = 0x3F490FDB;  // the single nearest pi/4, just above it

bool longRun() {
    const char* flag = std::getenv("TARVENOX_LONG");
    return flag != nullptr && *flag != '\0' && *flag != '0';
}

using testing::Random;

// MPFR numbers at a precision far above the working format's.
class Exact {
public:
    Exact() { mpfr_init2(value_, 160); }
    ~Exact() { mpfr_clear(value_); }
    Exact(const Exact&) = delete;
    Exact& operator=(const Exact&) = delete;
    mpfr_ptr get() { return value_; }

    void set(WorkingValue v) {
        int exponent = biasedExponentOf(v);
        if (exponent == 0) exponent = 1;
        mpfr_set_uj_2exp(value_, v.significand, exponent - 16383 - 63, MPFR_RNDN);
        if (signOf(v)) mpfr_neg(value_, value_, MPFR_RNDN);
    }

private:
    mpfr_t value_;
};

// The error of a result against the true value, in units of the 64th bit of the true value.
struct ErrorMeter {
    Exact truth, got, difference;
    double unitsOff(WorkingValue result) {
        got.set(result);
        mpfr_sub(difference.get(), got.get(), truth.get(), MPFR_RNDN);
        if (mpfr_zero_p(truth.get())) return mpfr_zero_p(got.get()) ? 0 : 1e9;
        mpfr_abs(difference.get(), difference.get(), MPFR_RNDN);
        mpfr_mul_2si(difference.get(), difference.get(), 64 - mpfr_get_exp(truth.get()), MPFR_RNDN);
        return mpfr_get_d(difference.get(), MPFR_RNDN);
    }
    // The true sine of x.
    double sineError(WorkingValue x, WorkingValue result) {
        truth.set(x);
        mpfr_sin(truth.get(), truth.get(), MPFR_RNDN);
        return unitsOff(result);
    }
    // The true sine after reducing |x| exactly by the 64-bit pi/4 and taking
    // the octant as the unit does.
    double reducedSineError(WorkingValue x, WorkingValue result) {
        Exact quarter, quotient, remainder;
        quarter.set(makeWorkingValue(0x3FFE, 0xC90FDAA22168C235));
        truth.set(makeWorkingValue(x.signExponent & 0x7FFF, x.significand));
        mpfr_div(quotient.get(), truth.get(), quarter.get(), MPFR_RNDZ);
        mpfr_trunc(quotient.get(), quotient.get());
        unsigned octant = unsigned(mpfr_get_ui(quotient.get(), MPFR_RNDN)) & 7;
        mpfr_mul(quotient.get(), quotient.get(), quarter.get(), MPFR_RNDN);  // exact: 33 x 64 bits
        mpfr_sub(remainder.get(), truth.get(), quotient.get(), MPFR_RNDN);
        // sin(octant x pi/4 + r) with the octant's pi/4 replaced by the constant.
        if (octant & 1) mpfr_sub(remainder.get(), quarter.get(), remainder.get(), MPFR_RNDN);
        if ((octant + 1) & 2)
            mpfr_cos(truth.get(), remainder.get(), MPFR_RNDN);
        else
            mpfr_sin(truth.get(), remainder.get(), MPFR_RNDN);
        if (signOf(x) != (octant >= 4)) mpfr_neg(truth.get(), truth.get(), MPFR_RNDN);
        return unitsOff(result);
    }
};

WorkingValue loaded(std::uint32_t bits) { return sw::load(Single{bits}); }

constexpr WorkingValue quarterPi = makeWorkingValue(0x3FFE, 0xC90FDAA22168C235);
constexpr WorkingValue one = makeWorkingValue(0x3FFF, 0x8000000000000000);

// The polynomials step by step on the general forms, in the sine's order.
WorkingValue polynomialSteps(const WorkingValue (&coefficients)[7], WorkingValue z) {
    WorkingValue t = coefficients[6];
    for (int k = 5; k >= 0; --k) t = sw::addValues(sw::multiplyValues(t, z), coefficients[k]);
    return t;
}
WorkingValue sineSteps(WorkingValue r) {
    WorkingValue z = sw::multiplyValues(r, r);
    WorkingValue t = polynomialSteps(sw::sineCoefficients, z);
    return sw::addValues(r, sw::multiplyValues(sw::multiplyValues(t, z), r));
}
WorkingValue cosineSteps(WorkingValue r) {
    WorkingValue z = sw::multiplyValues(r, r);
    return sw::addValues(one, sw::multiplyValues(polynomialSteps(sw::cosineCoefficients, z), z));
}

struct Outcome {
    WorkingValue value;
    std::uint16_t flags;
};
template <class Operation>
Outcome outcomeOf(Operation operation) {
    sw::statusFlags = 0;
    WorkingValue value = operation();
    return Outcome{value, sw::statusFlags};
}

// The sine of x below pi/4 is the sine polynomial's steps; from pi/4 to
// 3 pi/4 the remainder by the constant is exact as a subtraction, and the
// cosine polynomial takes pi/4 - r or r.
bool below(WorkingValue a, WorkingValue b) {
    return a.signExponent < b.signExponent || (a.signExponent == b.signExponent && a.significand < b.significand);
}

Outcome expectedSine(WorkingValue x) {
    if (biasedExponentOf(x) == 0 && x.significand == 0) return Outcome{x, 0};  // a zero keeps its sign
    WorkingValue magnitude = makeWorkingValue(x.signExponent & 0x7FFF, x.significand);
    WorkingValue halfPi = makeWorkingValue(0x3FFF, quarterPi.significand);
    if (below(magnitude, quarterPi)) return outcomeOf([&] { return sineSteps(x); });
    Outcome result;
    if (below(magnitude, halfPi))  // octant 1
        result = outcomeOf(
            [&] { return cosineSteps(sw::subtractValues(quarterPi, sw::subtractValues(magnitude, quarterPi))); });
    else  // octant 2, below 3 pi/4
        result = outcomeOf([&] { return cosineSteps(sw::subtractValues(magnitude, halfPi)); });
    if (signOf(x)) result.value.signExponent ^= 0x8000;
    return result;
}

void expectSameAsSteps(WorkingValue x) {
    Outcome expected = expectedSine(x);
    Outcome got = outcomeOf([&] { return sw::sine(x); });
    ASSERT_TRUE(sameBits(got.value, expected.value) && got.flags == expected.flags)
        << std::hex << "x " << x.signExponent << ":" << x.significand << " got " << got.value.signExponent << ":"
        << got.value.significand << " flags " << got.flags << ", steps give " << expected.value.signExponent << ":"
        << expected.value.significand << " flags " << expected.flags;
}

// Below pi/4 over the whole exponent range (the tiny ones, whose steps leave
// the normal range, included), the program's products, and the octants of
// the cosine up to 3 pi/4.
TEST(SoftwareSine, SameBitsAndFlagsAsTheGeneralSteps) {
    Random random{31};
    const WorkingValue cases[] = {
        makeWorkingValue(0x0000, 0), makeWorkingValue(0x8000, 0), makeWorkingValue(0x0001, 0x8000000000000000), makeWorkingValue(0x8001, 0xFFFFFFFFFFFFFFFF),
        makeWorkingValue(0x0000, 0x0000000000000001), makeWorkingValue(0x0000, 0x7FFFFFFFFFFFFFFF),
        makeWorkingValue(0x3FFE, 0xC90FDAA22168C234), makeWorkingValue(0xBFFE, 0xC90FDAA22168C234),
        makeWorkingValue(0x3FFE, 0xC90FDAA22168C235), makeWorkingValue(0x3FFF, 0xC90FDAA22168C234),
        makeWorkingValue(0x3FFF, 0xC90FDAA22168C235), makeWorkingValue(0x3FFF, 0x8000000000000000),
        makeWorkingValue(0x4000, 0x96CBE3F9990E91A7),  // the last below 3 pi/4
        // Either side of 2^-1000, below which the polynomials take the general steps.
        makeWorkingValue(0x3C17, 0x8000000000000000), makeWorkingValue(0xBC16, 0xFFFFFFFFFFFFFFFF),
        sw::multiply(loaded(0x3E2AAAAB), Single{0x4048F5C3}),
    };
    for (WorkingValue x : cases) expectSameAsSteps(x);
    for (int i = 0; i < 300000; ++i) {
        std::uint64_t significand = random.next() | 0x8000000000000000ull;
        auto sign = std::uint16_t(random.next() & 0x8000);
        // any exponent below pi/4's, weighted towards the argument's own range
        int exponent = random.next() & 1 ? 0x3FFE - int(random.below(70)) : 1 + int(random.below(0x3FFE));
        expectSameAsSteps(makeWorkingValue(std::uint16_t(sign | exponent), significand));
        expectSameAsSteps(makeWorkingValue(std::uint16_t(sign | 0x3FFE), significand));  // up to 1, both octants
        expectSameAsSteps(makeWorkingValue(std::uint16_t(sign | 0x3FFF), significand));  // 1 to 2: octants 1, 2
        expectSameAsSteps(sw::multiply(loaded(0x3E000000 + std::uint32_t(random.next() % 0x2AAAAB)), Single{0x4048F5C3}));
    }
}

TEST(SoftwareSine, ProgramArgumentStoresTheExpectedSingle) {
    WorkingValue argument = sw::multiply(loaded(0x3E2AAAAB), Single{0x4048F5C3});
    EXPECT_EQ(sw::store(sw::sine(argument)).bits, 0x3EFFE1DFu);
}

TEST(SoftwareSine, KeepsZeroAndItsSign) {
    EXPECT_TRUE(sameBits(sw::sine(makeWorkingValue(0x8000, 0)), makeWorkingValue(0x8000, 0)));
    EXPECT_TRUE(sameBits(sw::sine(makeWorkingValue(0, 0)), makeWorkingValue(0, 0)));
}

TEST(SoftwareSine, WithinAFewUnitsOfTheTrueSineBelowQuarterPi) {
    ErrorMeter meter;
    double worst = 0;
    Random random{42};
    auto check = [&](WorkingValue x) {
        double off = meter.sineError(x, sw::sine(x));
        if (off > worst) worst = off;
        ASSERT_LE(off, 3.0) << std::hex << x.signExponent << ":" << x.significand;
    };
    for (int i = 0; i < 200000; ++i) {
        auto bits = std::uint32_t(random.next() % quarterPiSingle) | std::uint32_t(random.next() & 0x80000000u);
        check(loaded(bits));
        // products as the program forms them carry a full significand
        check(sw::multiply(loaded(0x3E000000 + std::uint32_t(random.next() % 0x2AAAAB)), Single{0x4048F5C3}));
    }
    std::printf("worst error below pi/4: %.3f units of the 64th bit\n", worst);
}

TEST(SoftwareSine, ReducesLargerArgumentsByTheUnitsQuarterPi) {
    ErrorMeter meter;
    double worst = 0;
    Random random{7};
    for (int i = 0; i < 100000; ++i) {
        // |x| from pi/4 up to 2^31, spread over the exponents
        std::uint32_t exponent = 126 + std::uint32_t(random.next() % 32);
        auto bits = (exponent << 23) | std::uint32_t(random.next() & 0x807FFFFFu);
        if ((bits & 0x7FFFFFFF) < quarterPiSingle) continue;
        WorkingValue x = random.next() & 1 ? loaded(bits) : sw::multiply(loaded(bits), Single{0x3F800001});
        double off = meter.reducedSineError(x, sw::sine(x));
        if (off > worst) worst = off;
        ASSERT_LE(off, 3.0) << std::hex << x.signExponent << ":" << x.significand;
    }
    std::printf("worst error after reduction: %.3f units of the 64th bit\n", worst);
}

// Every single in [-pi/4, pi/4], on demand: near the true sine, and the
// general steps' bits and flags.
TEST(SoftwareSine, EverySingleBelowQuarterPi) {
    if (!longRun()) GTEST_SKIP() << "set TARVENOX_LONG=1";
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::mutex lock;
    double worst = 0;
    std::uint64_t failures = 0;
    auto work = [&](unsigned index) {
        ErrorMeter meter;
        double localWorst = 0;
        std::uint64_t localFailures = 0;
        for (std::uint64_t bits = index; bits < quarterPiSingle; bits += threads) {
            for (std::uint32_t sign : {0u, 0x80000000u}) {
                WorkingValue x = loaded(std::uint32_t(bits) | sign);
                double off = meter.sineError(x, sw::sine(x));
                if (off > localWorst) localWorst = off;
                if (off > 3.0) ++localFailures;
                Outcome expected = expectedSine(x);
                Outcome got = outcomeOf([&] { return sw::sine(x); });
                if (!sameBits(got.value, expected.value) || got.flags != expected.flags) ++localFailures;
            }
        }
        std::lock_guard guard(lock);
        worst = std::max(worst, localWorst);
        failures += localFailures;
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work, t);
    for (auto& thread : pool) thread.join();
    std::printf("every single below pi/4: worst error %.3f units of the 64th bit\n", worst);
    EXPECT_EQ(failures, 0u);
}

}  // namespace
}  // namespace tarvenox

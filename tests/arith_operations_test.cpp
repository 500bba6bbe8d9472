// SPDX-License-Identifier: MIT
// The arithmetic operations' results and errors, in both modes: the same
// table must hold bit for bit for the native unit and the software unit.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/arith/arithmetic.h"
#include "platform/arith/unit_choice.h"
#include "platform/machine/failure.h"
#include "support/failure_hooks.h"
#include "support/unit_modes.h"

namespace tarvenox {
namespace {

using testing::RaisedError;
using testing::throwingHook;

constexpr Single single(float value) { return singleFromFloat(value); }

using testing::errorOf;

// The x87 tag word: 0xFFFF when every register is empty (without an x87,
// nothing can be left in one).
std::uint16_t x87TagWord() {
#if TARVENOX_HAS_X87
    std::uint32_t environment[7];
    asm volatile("fnstenv %0\n\tfldenv %0" : "=m"(environment) : : "memory");
    return static_cast<std::uint16_t>(environment[2]);
#else
    return 0xFFFF;
#endif
}

class ArithmeticTest : public ::testing::TestWithParam<ArithmeticMode> {
protected:
    void SetUp() override {
        selectArithmeticMode(GetParam());
        previousHook = setFailureHook(&throwingHook);
    }
    void TearDown() override {
        // An error leaves nothing behind: no register in use, no pending
        // condition for the next operation.
        EXPECT_EQ(x87TagWord(), 0xFFFF);
        EXPECT_EQ(errorOf([] { store(load(single(1.0f))); }), 0);
        setFailureHook(previousHook);
        resetArithmeticUnit();
    }
    FailureHook previousHook = nullptr;
};

// One row: an expression from singles to a stored single (or an error).
struct Case {
    const char* name;
    std::function<Single()> expression;
    std::uint32_t expectedBits;  // when no error
    int expectedError;
};

Single floorPercentage(float elapsed) {
    return store(floorValue(multiply(divide(load(single(elapsed)), single(22.0f)), single(100.0f))));
}

std::uint32_t bitsOfFloat(float value) { return singleFromFloat(value).bits; }

const Case storedCases[] = {
    {"floorOfMinusHalf", [] { return store(floorValue(load(single(-0.5f)))); }, bitsOfFloat(-1.0f), 0},
    {"floorKeepsWorkingPrecision", [] { return floorPercentage(15.4f); }, bitsOfFloat(69.0f), 0},
    {"floorOfSmallQuotient", [] { return floorPercentage(0.22f); }, bitsOfFloat(0.0f), 0},
    {"floorOfWhole", [] { return store(floorValue(load(single(-3.0f)))); }, bitsOfFloat(-3.0f), 0},
    {"storeOverflow", [] { return store(multiply(load(single(3.0E+38f)), single(10.0f))); }, 0, overflowError},
    {"storeDenormal", [] { return store(multiply(load(single(1.0E-20f)), single(1.0E-20f))); },
     bitsOfFloat(static_cast<float>(double(1.0E-20f) * double(1.0E-20f))), 0},
    {"storeUnderflowToZero", [] { return store(multiply(load(single(1.0E-25f)), single(1.0E-25f))); }, 0, 0},
    {"storeRoundsTiesToEven", [] { return store(add(load(single(16777216.0f)), single(1.0f))); },
     bitsOfFloat(16777216.0f), 0},
    {"oneDividedByZero", [] { return store(divide(load(single(1.0f)), single(0.0f))); }, 0, divisionByZero},
    {"zeroDividedByZero", [] { return store(divide(load(single(0.0f)), single(0.0f))); }, 0, overflowError},
    {"squareRootOfMinusOne", [] { return store(squareRoot(load(single(-1.0f)))); }, 0, argumentOutOfRange},
    {"squareRootOfMinusZero", [] { return store(squareRoot(load(single(-0.0f)))); }, 0x80000000u, 0},
    {"squareRootOfProgramConstant", [] { return store(squareRoot(load(singleFromBits(0x355C1DF8u)))); },
     0x3A6D61A9u, 0},
    {"squareRootOfMinusInfinity", [] { return store(squareRoot(divide(load(single(-1.0f)), single(0.0f)))); }, 0,
     divisionByZero},
    {"squareRootOfNaN", [] { return store(squareRoot(divide(load(single(0.0f)), single(0.0f)))); }, 0,
     overflowError},
    {"sineOfProgramArgument",
     [] { return store(sine(multiply(load(singleFromBits(0x3E2AAAABu)), singleFromBits(0x4048F5C3u)))); },
     0x3EFFE1DFu, 0},
    {"sineOfMinusZero", [] { return store(sine(load(single(-0.0f)))); }, 0x80000000u, 0},
    {"sineOfTwoToThe31", [] { return store(sine(load(single(2147483648.0f)))); }, 0, argumentOutOfRange},
    {"sineOfMinusTwoToThe31", [] { return store(sine(load(single(-2147483648.0f)))); }, 0, argumentOutOfRange},
    {"sineOfInfinity", [] { return store(sine(divide(load(single(1.0f)), single(0.0f)))); }, 0, divisionByZero},
    {"sineOfNaN", [] { return store(sine(divide(load(single(0.0f)), single(0.0f)))); }, 0, overflowError},
    {"storeOfInfinityTimesZero", [] { return store(multiply(divide(load(single(1.0f)), single(0.0f)), single(0.0f))); },
     0, divisionByZero},
    // A special single stored as it was loaded: the store's result is an
    // infinity or a NaN with nothing pending, which is still error 6.
    {"storeOfLoadedQuietNaN", [] { return store(load(singleFromBits(0x7FC00000u))); }, 0, overflowError},
    {"storeOfLoadedNegativeNaN", [] { return store(load(singleFromBits(0xFFC00001u))); }, 0, overflowError},
    {"storeOfLoadedSignalingNaN", [] { return store(load(singleFromBits(0x7FA00000u))); }, 0, overflowError},
    {"storeOfLoadedInfinity", [] { return store(load(singleFromBits(0x7F800000u))); }, 0, overflowError},
    {"storeOfLoadedMinusInfinity", [] { return store(load(singleFromBits(0xFF800000u))); }, 0, overflowError},
    {"int16ToValueLowest", [] { return store(int16ToValue(-32768)); }, bitsOfFloat(-32768.0f), 0},
    {"subtractToMinusOne", [] { return store(subtract(load(single(2.0f)), single(3.0f))); }, bitsOfFloat(-1.0f),
     0},
};

TEST_P(ArithmeticTest, StoredResults) {
    for (const Case& c : storedCases) {
        SCOPED_TRACE(c.name);
        Single result{};
        int error = errorOf([&] { result = c.expression(); });
        EXPECT_EQ(error, c.expectedError);
        if (c.expectedError == 0) {
            EXPECT_EQ(result.bits, c.expectedBits) << std::hex << result.bits;
        }
    }
}

// storeInto writes what store gives; a failing store leaves the variable as
// it was.
TEST_P(ArithmeticTest, StoreIntoWritesTheStoredBitsAndKeepsTheVariableOnAnError) {
    const struct {
        const char* name;
        std::function<WorkingValue()> value;
        std::uint32_t expectedBits;
        int expectedError;
    } cases[] = {
        {"counterStep", [] { return add(load(single(30000.0f)), single(1.0f)); }, bitsOfFloat(30001.0f), 0},
        {"denormal", [] { return multiply(load(single(1.0E-20f)), single(1.0E-20f)); },
         bitsOfFloat(static_cast<float>(double(1.0E-20f) * double(1.0E-20f))), 0},
        {"overflow", [] { return multiply(load(single(3.0E+38f)), single(10.0f)); }, 0, overflowError},
        {"pendingDivisionByZero", [] { return divide(load(single(1.0f)), single(0.0f)); }, 0, divisionByZero},
        {"loadedNaN", [] { return load(singleFromBits(0x7FC00000u)); }, 0, overflowError},
    };
    constexpr std::uint32_t untouched = 0x12345678u;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Single variable = singleFromBits(untouched);
        EXPECT_EQ(errorOf([&] { storeInto(variable, c.value()); }), c.expectedError);
        EXPECT_EQ(variable.bits, c.expectedError == 0 ? c.expectedBits : untouched) << std::hex << variable.bits;
    }
}

// addInto is storeInto of the sum, the variable kept on an error: the
// counter's step, the store's rounding, and the operands the software unit
// leaves to the composition (mixed signs, a zero, a denormal, a gap beyond
// the working format, a special value).
TEST_P(ArithmeticTest, AddIntoIsTheStoredSum) {
    const struct {
        const char* name;
        Single variable, addend;
        std::uint32_t expectedBits;
        int expectedError;
    } cases[] = {
        {"counterStep", single(30001.0f), single(1.0f), bitsOfFloat(30002.0f), 0},
        {"tieToEvenDown", single(16777216.0f), single(1.0f), bitsOfFloat(16777216.0f), 0},
        {"tieToEvenUp", single(16777218.0f), single(1.0f), bitsOfFloat(16777220.0f), 0},
        {"carryIntoTheExponent", single(16777215.0f), single(1.0f), bitsOfFloat(16777216.0f), 0},
        {"negatives", single(-1.5f), single(-2.25f), bitsOfFloat(-3.75f), 0},
        {"mixedSigns", single(1.0f), single(-3.0f), bitsOfFloat(-2.0f), 0},
        {"fromZero", single(0.0f), single(1.0f), bitsOfFloat(1.0f), 0},
        {"denormals", singleFromBits(0x00000003u), singleFromBits(0x00400000u), 0x00400003u, 0},
        {"farApart", single(1.0E20f), single(1.0f), bitsOfFloat(1.0E20f), 0},
        {"overflow", single(3.0E+38f), single(3.0E+38f), 0, overflowError},
        {"largestPlusItsHalfUnit", singleFromBits(0x7F7FFFFFu), singleFromBits(0x73000000u), 0, overflowError},
        {"loadedInfinity", singleFromBits(0x7F800000u), single(1.0f), 0, overflowError},
        {"loadedNaN", single(1.0f), singleFromBits(0x7FC00000u), 0, overflowError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Single variable = c.variable;
        EXPECT_EQ(errorOf([&] { addInto(variable, c.addend); }), c.expectedError);
        EXPECT_EQ(variable.bits, c.expectedError == 0 ? c.expectedBits : c.variable.bits) << std::hex << variable.bits;
    }
}

TEST_P(ArithmeticTest, SineAcceptsLargestSingleBelowTwoToThe31) {
    Single result{};
    EXPECT_EQ(errorOf([&] { result = store(sine(load(single(2147483520.0f)))); }), 0);
    float value = floatOf(result);
    EXPECT_TRUE(value >= -1.0f && value <= 1.0f) << value;
}

// The floor works on the whole working value: no range limit, exact.
TEST_P(ArithmeticTest, FloorOfLargeWorkingValue) {
    WorkingValue x = add(load(single(10000000000.0f)), single(0.5f));
    EXPECT_EQ(compareValues(floorValue(x), load(single(10000000000.0f))), Comparison::equal);
    EXPECT_EQ(compareValues(x, load(single(10000000000.0f))), Comparison::greater);
}

struct RoundCase {
    float value;
    std::int16_t expected;
    int expectedError;
};

TEST_P(ArithmeticTest, RoundToInt16) {
    const RoundCase cases[] = {
        {2.5f, 2, 0},       {3.5f, 4, 0},          {-2.5f, -2, 0}, {32767.49f, 32767, 0}, {-32768.5f, -32768, 0},
        {-0.5f, 0, 0},      {32767.5f, 0, overflowError},          {-32769.0f, 0, overflowError},
        {1.0E9f, 0, overflowError},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.value);
        std::int16_t result = 0;
        EXPECT_EQ(errorOf([&] { result = roundToInt16(load(single(c.value))); }), c.expectedError);
        if (c.expectedError == 0) {
            EXPECT_EQ(result, c.expected);
        }
        std::int16_t fromSingle = 0;
        EXPECT_EQ(errorOf([&] { fromSingle = roundSingleToInt16(single(c.value)); }), c.expectedError);
        if (c.expectedError == 0) {
            EXPECT_EQ(fromSingle, c.expected);
        }
    }
}

// roundSingleToInt16 of the whole numbers a colour slot holds, and of their
// neighbours that are not whole.
TEST_P(ArithmeticTest, RoundSingleToInt16OfWholeNumbers) {
    for (float value : {0.0f, -0.0f, 1.0f, 6.0f, -7.0f, 31.0f, 16384.0f, 32767.0f, -32767.0f, -32768.0f, 6.5f, 7.5f,
                        0.75f, 32766.5f}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(roundSingleToInt16(single(value)), roundToInt16(load(single(value))));
    }
}

// Rounded once, at the conversion: a slot value plus one.
TEST_P(ArithmeticTest, RoundToInt16OfExpression) {
    EXPECT_EQ(roundToInt16(add(load(single(1.5f)), single(1.0f))), 2);
}

TEST_P(ArithmeticTest, CompareValues) {
    EXPECT_EQ(compareValues(load(single(-0.0f)), load(single(0.0f))), Comparison::equal);
    EXPECT_EQ(compareValues(load(single(0.0f)), load(single(-0.0f))), Comparison::equal);
    EXPECT_EQ(compareValues(load(single(1.0f)), load(single(2.0f))), Comparison::less);
    EXPECT_EQ(compareValues(load(single(2.0f)), load(single(1.0f))), Comparison::greater);
    EXPECT_EQ(compareValues(load(single(-3.0f)), load(single(-2.0f))), Comparison::less);
    // The working value is compared before any rounding to a single.
    EXPECT_EQ(compareValues(add(load(single(16777216.0f)), single(1.0f)), load(single(16777216.0f))),
              Comparison::greater);
}

// compareSingles answers and fails as compareValues of the two loaded.
TEST_P(ArithmeticTest, CompareSinglesIsTheComparisonOfTheLoaded) {
    const Single singles[] = {single(0.0f),           single(-0.0f),           single(1.0f),
                              single(-1.0f),          single(30000.0f),        single(30001.0f),
                              singleFromBits(0x3F800001u), singleFromBits(0xBF800001u), singleFromBits(0x00000001u),
                              singleFromBits(0x807FFFFFu), singleFromBits(0x7F7FFFFFu), singleFromBits(0xFF800000u),
                              singleFromBits(0x7F800000u), singleFromBits(0x7FC00000u), singleFromBits(0x7FA00000u)};
    for (Single left : singles)
        for (Single right : singles) {
            SCOPED_TRACE(::testing::Message() << std::hex << left.bits << " " << right.bits);
            Comparison expected{}, result{};
            const int expectedError = errorOf([&] { expected = compareValues(load(left), load(right)); });
            EXPECT_EQ(errorOf([&] { result = compareSingles(left, right); }), expectedError);
            if (expectedError == 0) {
                EXPECT_EQ(result, expected);
            }
        }
}

// Unordered operands (only a loaded special single gives one without an
// error pending) compare equal, as FUCOM's C3 reads; infinities are ordered.
TEST_P(ArithmeticTest, CompareValuesOfSpecialSingles) {
    const Single quietNaN = singleFromBits(0x7FC00000u);
    const Single infinity = singleFromBits(0x7F800000u);
    EXPECT_EQ(compareValues(load(quietNaN), load(single(1.0f))), Comparison::equal);
    EXPECT_EQ(compareValues(load(single(1.0f)), load(singleFromBits(0xFFC00001u))), Comparison::equal);
    EXPECT_EQ(compareValues(load(quietNaN), load(infinity)), Comparison::equal);
    EXPECT_EQ(compareValues(load(infinity), load(single(3.0E+38f))), Comparison::greater);
    EXPECT_EQ(compareValues(load(singleFromBits(0xFF800000u)), load(infinity)), Comparison::less);
    EXPECT_EQ(compareValues(load(infinity), load(infinity)), Comparison::equal);
    // The square root passes a loaded NaN on quietly, as FSQRT does.
    EXPECT_EQ(compareValues(squareRoot(load(quietNaN)), load(single(1.0f))), Comparison::equal);
    EXPECT_EQ(errorOf([&] { store(squareRoot(load(quietNaN))); }), overflowError);
    // A signaling NaN raises invalid when it is loaded.
    EXPECT_EQ(errorOf([] { compareValues(load(singleFromBits(0x7FA00000u)), load(single(1.0f))); }), overflowError);
}

// A condition of an operation that does not wait is found at the next one
// that does, and the earliest pending condition decides: after a division by
// zero or an overflow the value is an infinity, from which later operations
// can raise only invalid.
TEST_P(ArithmeticTest, PendingConditionFoundAtNextWaitingOperation) {
    const struct {
        const char* name;
        std::function<void()> expression;
        int expectedError;
    } cases[] = {
        {"compareAfterDivisionByZero",
         [] { compareValues(divide(load(single(1.0f)), single(0.0f)), load(single(1.0f))); }, divisionByZero},
        {"roundOfLargeProduct", [] { roundToInt16(multiply(load(single(3.0E+38f)), single(3.0E+38f))); },
         overflowError},
        {"floorAfterZeroByZero", [] { floorValue(divide(load(single(0.0f)), single(0.0f))); }, overflowError},
        {"roundOfInfinity", [] { roundToInt16(divide(load(single(1.0f)), single(0.0f))); }, divisionByZero},
        {"roundOfNaN", [] { roundToInt16(divide(load(single(0.0f)), single(0.0f))); }, overflowError},
        {"floorOfInfinityTimesZero",
         [] { floorValue(multiply(divide(load(single(-1.0f)), single(0.0f)), single(0.0f))); }, divisionByZero},
        {"compareOfInfinityMinusInfinity",
         [] {
             compareValues(subtract(divide(load(single(1.0f)), single(0.0f)), singleFromBits(0x7F800000u)),
                           load(single(1.0f)));
         },
         divisionByZero},
        {"squareRootOfInfinityTimesZero",
         [] { store(squareRoot(multiply(divide(load(single(-1.0f)), single(0.0f)), single(0.0f)))); },
         divisionByZero},
        // Finite in the working format, so nothing is pending.
        {"sineOfLargeProduct", [] { store(sine(multiply(load(single(3.0E+38f)), single(3.0E+38f)))); },
         argumentOutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.expression), c.expectedError);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ArithmeticTest, ::testing::ValuesIn(testing::testedModes()), testing::modeName);

}  // namespace
}  // namespace tarvenox

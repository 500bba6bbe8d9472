#pragma once
// The operations of arithmetic.h. Each one tests the mode first: the software
// branch is an out-of-line call (arithmetic.cpp), the native branch is the
// unit's instruction inline. Inside the native path the working value is a
// long double held in an x87 register; its bytes are the WorkingValue layout,
// so the conversions are plain copies that the compiler removes between two
// operations (cmake/arith_working_value.cmake keeps GCC from splitting the
// WorkingValue temporaries into their fields first).
//
// Errors are raised from cold, non-inlined functions whose return address
// lies in the calling code: that is the failing place. The operations are
// always inlined, even in cold code and unoptimised builds, so that this
// holds for every caller.
//
// Included by arithmetic.h; include that one.
#include <cstdint>
#include <cstring>

#include "platform/arith/arithmetic.h"
#include "platform/arith/native_unit.h"

namespace tarvenox {

namespace unit {

static_assert(sizeof(WorkingValue) == sizeof(long double));

// Fixed at start-up by selectArithmeticMode.
inline bool softwareMode = false;

inline long double nativeOf(WorkingValue value) {
    long double x;
    std::memcpy(&x, &value, sizeof x);
    return x;
}

inline WorkingValue workingOf(long double x) {
    WorkingValue value;
    std::memcpy(static_cast<void*>(&value), &x, sizeof value);
    return value;
}

// The error of a status word (x87 layout, also the software unit's flags):
// invalid 6, then zero-divide 11, then overflow 6.
int errorOfStatus(std::uint16_t status);

// Native failures: the exceptions cleared (FNCLEX), then the error raised at
// the caller's place.
// A compare's or a floor's status word showed a condition.
[[noreturn, gnu::noinline, gnu::cold]] void nativeStatusFailure(std::uint16_t status);
// A store gave an infinity or a NaN: the status word tells which condition
// (an infinity without one is still beyond the largest single: 6).
[[noreturn, gnu::noinline, gnu::cold]] void nativeStoreFailure();
// FISTP gave the integer indefinite: an error if the status word shows one,
// otherwise -32768 was the true result and this returns.
[[gnu::noinline, gnu::cold]] void nativeIndefiniteCheck();
// A negative square root or a sine argument out of range: error 5.
[[noreturn, gnu::noinline, gnu::cold]] void nativeArgumentFailure();

// The software branch, one function per operation; each tests the software
// unit's status where the native path reads the status word.
[[gnu::noinline]] long double softwareLoad(Single value);
[[gnu::noinline]] Single softwareStore(long double value);
[[gnu::noinline]] long double softwareAdd(long double left, Single right);
[[gnu::noinline]] long double softwareSubtract(long double left, Single right);
[[gnu::noinline]] long double softwareMultiply(long double left, Single right);
[[gnu::noinline]] long double softwareDivide(long double left, Single right);
[[gnu::noinline]] long double softwareSquareRoot(long double value);
[[gnu::noinline]] long double softwareSine(long double radians);
[[gnu::noinline]] long double softwareFloorValue(long double value);
[[gnu::noinline]] std::int16_t softwareRoundToInt16(long double value);
[[gnu::noinline]] long double softwareInt16ToValue(std::int16_t value);
[[gnu::noinline]] Comparison softwareCompareValues(long double left, long double right);

}  // namespace unit

[[gnu::always_inline]] inline WorkingValue load(const Single& value) {
    long double x;
    if (unit::softwareMode) [[unlikely]]
        x = unit::softwareLoad(value);
    else
        x = native::loadSingle(value);
    return unit::workingOf(x);
}

[[gnu::always_inline]] inline Single store(WorkingValue value) {
    long double x = unit::nativeOf(value);
    if (unit::softwareMode) [[unlikely]]
        return unit::softwareStore(x);
    Single result;
    native::storeSingle(x, result);
    if (native::isMaskedResult(result)) [[unlikely]]
        unit::nativeStoreFailure();
    return result;
}

// Add, subtract, multiply, divide do not wait for the unit: a condition they
// raise is found by the next operation that does.
[[gnu::always_inline]] inline WorkingValue add(WorkingValue left, const Single& right) {
    long double x = unit::nativeOf(left);
    if (unit::softwareMode) [[unlikely]]
        x = unit::softwareAdd(x, right);
    else
        x = native::addSingle(x, right);
    return unit::workingOf(x);
}

[[gnu::always_inline]] inline WorkingValue subtract(WorkingValue left, const Single& right) {
    long double x = unit::nativeOf(left);
    if (unit::softwareMode) [[unlikely]]
        x = unit::softwareSubtract(x, right);
    else
        x = native::subtractSingle(x, right);
    return unit::workingOf(x);
}

[[gnu::always_inline]] inline WorkingValue multiply(WorkingValue left, const Single& right) {
    long double x = unit::nativeOf(left);
    if (unit::softwareMode) [[unlikely]]
        x = unit::softwareMultiply(x, right);
    else
        x = native::multiplySingle(x, right);
    return unit::workingOf(x);
}

[[gnu::always_inline]] inline WorkingValue divide(WorkingValue left, const Single& right) {
    long double x = unit::nativeOf(left);
    if (unit::softwareMode) [[unlikely]]
        x = unit::softwareDivide(x, right);
    else
        x = native::divideSingle(x, right);
    return unit::workingOf(x);
}

// The argument is tested before FSQRT: a negative one (not -0) is error 5.
// An infinity or a NaN passes through to the store or comparison that
// follows, which finds its condition.
[[gnu::always_inline]] inline WorkingValue squareRoot(WorkingValue value) {
    long double x = unit::nativeOf(value);
    if (unit::softwareMode) [[unlikely]] {
        x = unit::softwareSquareRoot(x);
    } else {
        if (native::isBelowZero(x)) [[unlikely]]
            unit::nativeArgumentFailure();
        x = native::squareRootOf(x);
    }
    return unit::workingOf(x);
}

// The range check comes before FSIN and also stops infinities and NaNs.
// FSIN of an argument inside +-2^31 raises no condition.
[[gnu::always_inline]] inline WorkingValue sine(WorkingValue radians) {
    long double x = unit::nativeOf(radians);
    if (unit::softwareMode) [[unlikely]] {
        x = unit::softwareSine(x);
    } else {
        if (!native::isInsideSineRange(x)) [[unlikely]]
            unit::nativeArgumentFailure();
        x = native::sineOf(x);
    }
    return unit::workingOf(x);
}

[[gnu::always_inline]] inline WorkingValue floorValue(WorkingValue value) {
    long double x = unit::nativeOf(value);
    if (unit::softwareMode) [[unlikely]] {
        x = unit::softwareFloorValue(x);
    } else {
        std::uint16_t status;
        x = native::floorOf(x, status);
        if (status & native::errorFlags) [[unlikely]]
            unit::nativeStatusFailure(status);
    }
    return unit::workingOf(x);
}

[[gnu::always_inline]] inline std::int16_t roundToInt16(WorkingValue value) {
    long double x = unit::nativeOf(value);
    if (unit::softwareMode) [[unlikely]]
        return unit::softwareRoundToInt16(x);
    std::int16_t result;
    native::storeInt16(x, result);
    if (result == native::integerIndefinite) [[unlikely]]
        unit::nativeIndefiniteCheck();
    return result;
}

[[gnu::always_inline]] inline WorkingValue int16ToValue(std::int16_t value) {
    long double x;
    if (unit::softwareMode) [[unlikely]]
        x = unit::softwareInt16ToValue(value);
    else
        x = native::loadInt16(value);
    return unit::workingOf(x);
}

// An unordered result cannot reach the condition codes: the NaN behind it
// came from an invalid operation, whose flag is still pending.
[[gnu::always_inline]] inline Comparison compareValues(WorkingValue left, WorkingValue right) {
    long double l = unit::nativeOf(left);
    long double r = unit::nativeOf(right);
    if (unit::softwareMode) [[unlikely]]
        return unit::softwareCompareValues(l, r);
    std::uint16_t status = native::compareWith(l, r);
    if (status & native::errorFlags) [[unlikely]]
        unit::nativeStatusFailure(status);
    if (status & native::conditionC3) return Comparison::equal;
    if (status & native::conditionC0) return Comparison::less;
    return Comparison::greater;
}

}  // namespace tarvenox

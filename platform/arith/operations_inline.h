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
// A translation unit may fix the unit at compile time by defining
// TARVENOX_UNIT_NATIVE or TARVENOX_UNIT_SOFTWARE before including
// arithmetic.h: its operations then make no run-time mode test. The native
// form is the native branch alone; the software form calls the software unit
// directly and keeps the working value in integer registers, with the same
// tests as the software branch (software_checked.h). Such operations are
// private to their translation unit (arithmetic.h).
//
// Included by arithmetic.h; include that one.
#if defined(TARVENOX_UNIT_NATIVE) && defined(TARVENOX_UNIT_SOFTWARE)
#error "a translation unit fixes one unit"
#endif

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

// The native branch of each operation that does more than one instruction.
[[gnu::always_inline]] inline Single nativeStore(long double x) {
    Single result;
    native::storeSingle(x, result);
    if (native::isMaskedResult(result)) [[unlikely]]
        nativeStoreFailure();
    return result;
}

// The argument is tested before FSQRT: a negative one (not -0) is error 5.
// An infinity or a NaN passes through to the store or comparison that
// follows, which finds its condition.
[[gnu::always_inline]] inline long double nativeSquareRoot(long double x) {
    if (native::isBelowZero(x)) [[unlikely]]
        nativeArgumentFailure();
    return native::squareRootOf(x);
}

// The range check comes before FSIN and also stops infinities and NaNs.
// FSIN of an argument inside +-2^31 raises no condition.
[[gnu::always_inline]] inline long double nativeSine(long double x) {
    if (!native::isInsideSineRange(x)) [[unlikely]]
        nativeArgumentFailure();
    return native::sineOf(x);
}

[[gnu::always_inline]] inline long double nativeFloorValue(long double x) {
    std::uint16_t status;
    x = native::floorOf(x, status);
    if (status & native::errorFlags) [[unlikely]]
        nativeStatusFailure(status);
    return x;
}

[[gnu::always_inline]] inline std::int16_t nativeRoundToInt16(long double x) {
    std::int16_t result;
    native::storeInt16(x, result);
    if (result == native::integerIndefinite) [[unlikely]]
        nativeIndefiniteCheck();
    return result;
}

// An unordered result cannot reach the condition codes: the NaN behind it
// came from an invalid operation, whose flag is still pending.
[[gnu::always_inline]] inline Comparison nativeCompareValues(long double left, long double right) {
    std::uint16_t status = native::compareWith(left, right);
    if (status & native::errorFlags) [[unlikely]]
        nativeStatusFailure(status);
    if (status & native::conditionC3) return Comparison::equal;
    if (status & native::conditionC0) return Comparison::less;
    return Comparison::greater;
}

}  // namespace unit

#if defined(TARVENOX_UNIT_SOFTWARE)
}  // namespace tarvenox

#include "platform/arith/software_checked.h"

namespace tarvenox {
inline namespace {

[[gnu::always_inline]] inline WorkingValue load(const Single& value) { return software::load(value); }

[[gnu::always_inline]] inline Single store(WorkingValue value) {
    return unit::softwareChecked::store(value, unit::FailAtCaller{});
}

[[gnu::always_inline]] inline WorkingValue add(WorkingValue left, const Single& right) {
    return software::add(left, right);
}

[[gnu::always_inline]] inline WorkingValue subtract(WorkingValue left, const Single& right) {
    return software::subtract(left, right);
}

[[gnu::always_inline]] inline WorkingValue multiply(WorkingValue left, const Single& right) {
    return software::multiply(left, right);
}

[[gnu::always_inline]] inline WorkingValue divide(WorkingValue left, const Single& right) {
    return software::divide(left, right);
}

[[gnu::always_inline]] inline WorkingValue squareRoot(WorkingValue value) {
    return unit::softwareChecked::squareRoot(value, unit::FailAtCaller{});
}

[[gnu::always_inline]] inline WorkingValue sine(WorkingValue radians) {
    return unit::softwareChecked::sine(radians, unit::FailAtCaller{});
}

[[gnu::always_inline]] inline WorkingValue floorValue(WorkingValue value) {
    return unit::softwareChecked::floorValue(value, unit::FailAtCaller{});
}

[[gnu::always_inline]] inline std::int16_t roundToInt16(WorkingValue value) {
    return unit::softwareChecked::roundToInt16(value, unit::FailAtCaller{});
}

[[gnu::always_inline]] inline WorkingValue int16ToValue(std::int16_t value) { return software::int16ToValue(value); }

[[gnu::always_inline]] inline Comparison compareValues(WorkingValue left, WorkingValue right) {
    return unit::softwareChecked::compareValues(left, right, unit::FailAtCaller{});
}

}  // namespace

#elif defined(TARVENOX_UNIT_NATIVE)
inline namespace {

[[gnu::always_inline]] inline WorkingValue load(const Single& value) {
    return unit::workingOf(native::loadSingle(value));
}

[[gnu::always_inline]] inline Single store(WorkingValue value) { return unit::nativeStore(unit::nativeOf(value)); }

// Add, subtract, multiply, divide do not wait for the unit: a condition they
// raise is found by the next operation that does.
[[gnu::always_inline]] inline WorkingValue add(WorkingValue left, const Single& right) {
    return unit::workingOf(native::addSingle(unit::nativeOf(left), right));
}

[[gnu::always_inline]] inline WorkingValue subtract(WorkingValue left, const Single& right) {
    return unit::workingOf(native::subtractSingle(unit::nativeOf(left), right));
}

[[gnu::always_inline]] inline WorkingValue multiply(WorkingValue left, const Single& right) {
    return unit::workingOf(native::multiplySingle(unit::nativeOf(left), right));
}

[[gnu::always_inline]] inline WorkingValue divide(WorkingValue left, const Single& right) {
    return unit::workingOf(native::divideSingle(unit::nativeOf(left), right));
}

[[gnu::always_inline]] inline WorkingValue squareRoot(WorkingValue value) {
    return unit::workingOf(unit::nativeSquareRoot(unit::nativeOf(value)));
}

[[gnu::always_inline]] inline WorkingValue sine(WorkingValue radians) {
    return unit::workingOf(unit::nativeSine(unit::nativeOf(radians)));
}

[[gnu::always_inline]] inline WorkingValue floorValue(WorkingValue value) {
    return unit::workingOf(unit::nativeFloorValue(unit::nativeOf(value)));
}

[[gnu::always_inline]] inline std::int16_t roundToInt16(WorkingValue value) {
    return unit::nativeRoundToInt16(unit::nativeOf(value));
}

[[gnu::always_inline]] inline WorkingValue int16ToValue(std::int16_t value) {
    return unit::workingOf(native::loadInt16(value));
}

[[gnu::always_inline]] inline Comparison compareValues(WorkingValue left, WorkingValue right) {
    return unit::nativeCompareValues(unit::nativeOf(left), unit::nativeOf(right));
}

}  // namespace

#else
// The run-time choice: the software branch is marked unlikely, so the native
// path stays the straight one.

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
    return unit::nativeStore(x);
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

[[gnu::always_inline]] inline WorkingValue squareRoot(WorkingValue value) {
    long double x = unit::nativeOf(value);
    if (unit::softwareMode) [[unlikely]]
        x = unit::softwareSquareRoot(x);
    else
        x = unit::nativeSquareRoot(x);
    return unit::workingOf(x);
}

[[gnu::always_inline]] inline WorkingValue sine(WorkingValue radians) {
    long double x = unit::nativeOf(radians);
    if (unit::softwareMode) [[unlikely]]
        x = unit::softwareSine(x);
    else
        x = unit::nativeSine(x);
    return unit::workingOf(x);
}

[[gnu::always_inline]] inline WorkingValue floorValue(WorkingValue value) {
    long double x = unit::nativeOf(value);
    if (unit::softwareMode) [[unlikely]]
        x = unit::softwareFloorValue(x);
    else
        x = unit::nativeFloorValue(x);
    return unit::workingOf(x);
}

[[gnu::always_inline]] inline std::int16_t roundToInt16(WorkingValue value) {
    long double x = unit::nativeOf(value);
    if (unit::softwareMode) [[unlikely]]
        return unit::softwareRoundToInt16(x);
    return unit::nativeRoundToInt16(x);
}

[[gnu::always_inline]] inline WorkingValue int16ToValue(std::int16_t value) {
    long double x;
    if (unit::softwareMode) [[unlikely]]
        x = unit::softwareInt16ToValue(value);
    else
        x = native::loadInt16(value);
    return unit::workingOf(x);
}

[[gnu::always_inline]] inline Comparison compareValues(WorkingValue left, WorkingValue right) {
    long double l = unit::nativeOf(left);
    long double r = unit::nativeOf(right);
    if (unit::softwareMode) [[unlikely]]
        return unit::softwareCompareValues(l, r);
    return unit::nativeCompareValues(l, r);
}

#endif

}  // namespace tarvenox

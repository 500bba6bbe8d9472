// SPDX-License-Identifier: MIT
#pragma once
// The native unit's operations with the tests the program's operations make
// around them, and the software branch of the run-time choice, both on the
// working value as a long double in an x87 register. Shared by the native
// form and the run-time choice (operations_x87.h).
#include <cstdint>
#include <cstring>

#include "platform/arith/comparison.h"
#include "platform/arith/native_unit.h"
#include "platform/arith/working_value.h"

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

// Native failures: the exceptions cleared (FNCLEX), then the error raised at
// the caller's place.
// A compare's or a floor's status word showed a condition.
[[noreturn, gnu::noinline, gnu::cold]] void nativeStatusFailure(std::uint16_t status);
// A store gave an infinity or a NaN: the status word tells which condition
// (with none pending, a loaded infinity or NaN, it is 6).
[[noreturn, gnu::noinline, gnu::cold]] void nativeStoreFailure();
// FISTP gave the integer indefinite: an error if the status word shows one,
// otherwise -32768 was the true result and this returns.
[[gnu::noinline, gnu::cold]] void nativeIndefiniteCheck();
// A negative square root or a sine argument out of range: error 5, unless a
// condition is pending, which came first and decides.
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

// FSTP straight into the variable; a failing store puts the old value back
// before the error is raised.
[[gnu::always_inline]] inline void nativeStoreInto(Single& variable, long double x) {
    const Single before = variable;
    native::storeSingle(x, variable);
    if (native::isMaskedResult(variable)) [[unlikely]] {
        variable = before;
        nativeStoreFailure();
    }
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

// Unordered (C3, C2 and C0 set) reads as equal: a NaN the program could
// compare came from an invalid operation, whose flag is still pending, so
// only a loaded NaN gets this far.
[[gnu::always_inline]] inline Comparison nativeCompareValues(long double left, long double right) {
    std::uint16_t status = native::compareWith(left, right);
    if (status & native::errorFlags) [[unlikely]]
        nativeStatusFailure(status);
    // Greater only with neither C3 nor C0: one test of both where the caller
    // asks for greater or not.
    if ((status & (native::conditionC3 | native::conditionC0)) == 0) return Comparison::greater;
    return (status & native::conditionC3) ? Comparison::equal : Comparison::less;
}

}  // namespace unit

}  // namespace tarvenox

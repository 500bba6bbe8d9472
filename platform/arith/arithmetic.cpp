// The out-of-line parts of the arithmetic operations: the error of a status
// word and the software-mode branch (the native failure paths are in
// native_failure.cpp).
#include "platform/arith/arithmetic.h"
#include "platform/arith/software_unit.h"

#include "platform/machine/failure.h"

namespace tarvenox::unit {

int errorOfStatus(std::uint16_t status) {
    if (status & native::invalidFlag) return overflowError;
    if (status & native::zeroDivideFlag) return divisionByZero;
    return overflowError;
}

// ---- Software mode ----
// The software unit (software_unit.h) does the arithmetic; its sticky status
// bits are tested where the native path reads the status word, with the same
// error order. Each function is called directly from the program's code, so
// its own return address is the failing place.

namespace {

[[noreturn, gnu::cold]] void failAt(int error, const void* place) {
    software::statusFlags = 0;
    raiseError(error, place);
}

inline void testStatus(const void* place) {
    if (software::statusFlags & native::errorFlags) [[unlikely]]
        failAt(errorOfStatus(software::statusFlags), place);
}

// A long double argument arrives in memory: its bytes are read there, not
// copied through an x87 register, and a result is loaded from one place.
// This keeps the hand-over between the inline operations and the software
// unit to plain moves.
inline WorkingValue softwareValueOf(const long double& x) {
    std::uint64_t significand;
    std::uint32_t signExponent;
    const auto* words = reinterpret_cast<const std::uint16_t*>(&x);
    asm("movq %2, %0\n\tmovzwl %3, %1" : "=r"(significand), "=r"(signExponent) : "m"(x), "m"(words[4]));
    return makeWorkingValue(static_cast<std::uint16_t>(signExponent), significand);
}

inline long double nativeValueOf(WorkingValue value) {
    struct {
        std::uint64_t significand;
        std::uint64_t signExponent;
    } slot{value.significand, value.signExponent};
    long double x;
    asm("fldt %1" : "=t"(x) : "m"(slot));
    return x;
}

}  // namespace

long double softwareLoad(Single value) { return nativeValueOf(software::load(value)); }

Single softwareStore(long double value) {
    Single result = software::store(softwareValueOf(value));
    testStatus(__builtin_return_address(0));
    return result;
}

long double softwareAdd(long double left, Single right) {
    return nativeValueOf(software::add(softwareValueOf(left), right));
}

long double softwareSubtract(long double left, Single right) {
    return nativeValueOf(software::subtract(softwareValueOf(left), right));
}

long double softwareMultiply(long double left, Single right) {
    return nativeValueOf(software::multiply(softwareValueOf(left), right));
}

long double softwareDivide(long double left, Single right) {
    return nativeValueOf(software::divide(softwareValueOf(left), right));
}

// As the native FTST: below zero (not -0, not a NaN) is error 5; a NaN
// raises invalid; then whatever is pending.
long double softwareSquareRoot(long double value) {
    WorkingValue x = softwareValueOf(value);
    bool nan = biasedExponentOf(x) == 0x7FFF && (x.significand << 1) != 0;
    bool zero = biasedExponentOf(x) == 0 && x.significand == 0;
    if (signOf(x) && !zero && !nan) failAt(argumentOutOfRange, __builtin_return_address(0));
    if (nan) software::statusFlags |= native::invalidFlag;
    testStatus(__builtin_return_address(0));
    return nativeValueOf(software::squareRoot(x));
}

// The range is decided on the exponent first (2^31 and beyond, infinities
// and NaNs are error 5), then whatever is pending.
long double softwareSine(long double radians) {
    WorkingValue x = softwareValueOf(radians);
    if (biasedExponentOf(x) > 16383 + 30) failAt(argumentOutOfRange, __builtin_return_address(0));
    testStatus(__builtin_return_address(0));
    return nativeValueOf(software::sine(x));
}

long double softwareFloorValue(long double value) {
    WorkingValue result = software::floorValue(softwareValueOf(value));
    testStatus(__builtin_return_address(0));
    return nativeValueOf(result);
}

std::int16_t softwareRoundToInt16(long double value) {
    std::int16_t result = software::roundToInt16(softwareValueOf(value));
    testStatus(__builtin_return_address(0));
    return result;
}

long double softwareInt16ToValue(std::int16_t value) { return nativeValueOf(software::int16ToValue(value)); }

Comparison softwareCompareValues(long double left, long double right) {
    Comparison result = software::compareValues(softwareValueOf(left), softwareValueOf(right));
    testStatus(__builtin_return_address(0));
    return result;
}

}  // namespace tarvenox::unit

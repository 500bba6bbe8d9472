// SPDX-License-Identifier: MIT
// The software-mode branch of the run-time choice on an x87 machine: the
// working value arrives and leaves as a long double in x87 layout (the native
// failure paths are in native_failure_x87.cpp; the software unit's own
// failure paths in software_failure.cpp).
#include <cstring>

#include "platform/arith/arithmetic.h"
#include "platform/arith/software_checked.h"
#include "platform/arith/software_unit.h"

#include "platform/machine/failure.h"

namespace tarvenox::unit {

// Each software* function below is called directly from the program's code,
// so its own return address is the failing place.

namespace {

// A long double argument arrives in memory: its bytes are read there, not
// copied through an x87 register, and a result is loaded from one place.
// This keeps the hand-over between the inline operations and the software
// unit to plain moves.
inline WorkingValue softwareValueOf(const long double& x) {
    std::uint64_t significand;
    std::uint32_t signExponent;
    const auto* words = reinterpret_cast<const std::uint16_t*>(&x);
#if defined(__x86_64__)
    asm("movq %2, %0\n\tmovzwl %3, %1" : "=r"(significand), "=r"(signExponent) : "m"(x), "m"(words[4]));
#else
    // No 64-bit register: the two words as the compiler moves them.
    std::memcpy(&significand, &x, sizeof significand);
    signExponent = words[4];
#endif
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
    return softwareChecked::store(softwareValueOf(value), FailAtPlace{__builtin_return_address(0)});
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

long double softwareSquareRoot(long double value) {
    return nativeValueOf(softwareChecked::squareRoot(softwareValueOf(value), FailAtPlace{__builtin_return_address(0)}));
}

long double softwareSine(long double radians) {
    return nativeValueOf(softwareChecked::sine(softwareValueOf(radians), FailAtPlace{__builtin_return_address(0)}));
}

long double softwareFloorValue(long double value) {
    return nativeValueOf(softwareChecked::floorValue(softwareValueOf(value), FailAtPlace{__builtin_return_address(0)}));
}

std::int16_t softwareRoundToInt16(long double value) {
    return softwareChecked::roundToInt16(softwareValueOf(value), FailAtPlace{__builtin_return_address(0)});
}

long double softwareInt16ToValue(std::int16_t value) { return nativeValueOf(software::int16ToValue(value)); }

Comparison softwareCompareValues(long double left, long double right) {
    return softwareChecked::compareValues(softwareValueOf(left), softwareValueOf(right),
                                          FailAtPlace{__builtin_return_address(0)});
}

}  // namespace tarvenox::unit

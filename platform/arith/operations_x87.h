// SPDX-License-Identifier: MIT
#pragma once
// The operations on the x87, natively or through the run-time choice. Each
// operation of the run-time choice tests the mode first: the software branch
// is an out-of-line call (arithmetic_x87.cpp), the native branch is the
// unit's instruction inline. Inside the native path the working value is a
// long double held in an x87 register; its bytes are the WorkingValue layout,
// so the conversions are plain copies that the compiler removes between two
// operations (cmake/arith_working_value.cmake keeps GCC from splitting the
// WorkingValue temporaries into their fields first). The native form
// (TARVENOX_UNIT_NATIVE) is the native branch alone.
//
// Included by operations_inline.h; include arithmetic.h.
#include <cstdint>
#include <cstring>

#include "platform/arith/arithmetic.h"
#include "platform/arith/native_checked.h"

namespace tarvenox {

#if defined(TARVENOX_UNIT_NATIVE)
namespace {

[[gnu::always_inline]] inline WorkingValue load(const Single& value) {
    return unit::workingOf(native::loadSingle(value));
}

[[gnu::always_inline]] inline Single store(WorkingValue value) { return unit::nativeStore(unit::nativeOf(value)); }

[[gnu::always_inline]] inline void storeInto(Single& variable, WorkingValue value) {
    unit::nativeStoreInto(variable, unit::nativeOf(value));
}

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

// The steps on variables: on the x87 the composition is the unit's own
// instructions.
[[gnu::always_inline]] inline void addInto(Single& variable, const Single& addend) {
    storeInto(variable, add(load(variable), addend));
}

[[gnu::always_inline]] inline Comparison compareSingles(const Single& left, const Single& right) {
    return compareValues(load(left), load(right));
}

[[gnu::always_inline]] inline std::int16_t roundSingleToInt16(const Single& value) {
    return roundToInt16(load(value));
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

[[gnu::always_inline]] inline void storeInto(Single& variable, WorkingValue value) {
    long double x = unit::nativeOf(value);
    if (unit::softwareMode) [[unlikely]]
        variable = unit::softwareStore(x);
    else
        unit::nativeStoreInto(variable, x);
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

// The steps on variables: on the x87 the composition is the unit's own
// instructions.
[[gnu::always_inline]] inline void addInto(Single& variable, const Single& addend) {
    storeInto(variable, add(load(variable), addend));
}

[[gnu::always_inline]] inline Comparison compareSingles(const Single& left, const Single& right) {
    return compareValues(load(left), load(right));
}

[[gnu::always_inline]] inline std::int16_t roundSingleToInt16(const Single& value) {
    return roundToInt16(load(value));
}

#endif

}  // namespace tarvenox

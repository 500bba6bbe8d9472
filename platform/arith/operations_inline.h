// SPDX-License-Identifier: MIT
#pragma once
// The operations of arithmetic.h.
//
// A translation unit may fix the unit at compile time by defining
// TARVENOX_UNIT_NATIVE or TARVENOX_UNIT_SOFTWARE before including
// arithmetic.h: its operations then make no run-time mode test. The software
// form calls the software unit directly and keeps the working value in
// integer registers, with the same tests as the software branch of the
// run-time choice (software_checked.h). Such operations are private to their
// translation unit (arithmetic.h). Without an x87 every translation unit has
// the software form (arithmetic.h); the native form and the run-time choice
// are in operations_x87.h.
//
// Errors are raised from cold, non-inlined functions whose return address
// lies in the calling code: that is the failing place. The operations are
// always inlined, even in cold code and unoptimised builds, so that this
// holds for every caller.
//
// Included by arithmetic.h; include that one.
#if defined(TARVENOX_UNIT_NATIVE) && defined(TARVENOX_UNIT_SOFTWARE)
#error "a translation unit fixes one unit"
#endif

#include <cstdint>

#include "platform/arith/arithmetic.h"

#if defined(TARVENOX_UNIT_SOFTWARE)
#include "platform/arith/software_checked.h"

namespace tarvenox {
namespace {

[[gnu::always_inline]] inline WorkingValue load(const Single& value) { return software::load(value); }

[[gnu::always_inline]] inline Single store(WorkingValue value) {
    return unit::softwareChecked::store(value, unit::FailAtCaller{});
}

[[gnu::always_inline]] inline void storeInto(Single& variable, WorkingValue value) { variable = store(value); }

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

[[gnu::always_inline]] inline void addInto(Single& variable, const Single& addend) {
    variable = unit::softwareChecked::addStored(variable, addend, unit::FailAtCaller{});
}

[[gnu::always_inline]] inline Comparison compareSingles(const Single& left, const Single& right) {
    return unit::softwareChecked::compareSingles(left, right, unit::FailAtCaller{});
}

[[gnu::always_inline]] inline std::int16_t roundSingleToInt16(const Single& value) {
    return unit::softwareChecked::roundSingleToInt16(value, unit::FailAtCaller{});
}

}  // namespace

}  // namespace tarvenox

#else
#include "platform/arith/operations_x87.h"
#endif

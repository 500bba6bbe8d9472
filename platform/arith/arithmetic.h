// SPDX-License-Identifier: MIT
#pragma once
// The arithmetic unit's operations. Every calculation of the program is built
// from these: a single is loaded, combined with further singles, and stored.
// Behind them sits either the native x87 unit or the software replacement,
// chosen once at start-up (unit_choice.h); without an x87, the software
// replacement (processor.h).
//
// Errors (failure.h): store overflow 6; non-zero / 0 is 11, 0 / 0 is 6;
// negative square root 5; sine argument out of range or not finite 5;
// roundToInt16 out of the 16-bit range 6. Within one operation the order is:
// negative square root, invalid, division by zero, overflow.
//
// Conditions of add/subtract/multiply/divide are found at the next operation
// that waits for the unit (store, roundToInt16, floorValue, compareValues) or
// at the argument check of squareRoot and sine, and the earliest pending
// condition decides, as a coprocessor with unmasked exceptions stops at it: a
// failing operation leaves an infinity or a NaN, from which later operations
// raise at most invalid, so a pending division by zero is 11 and any other
// pending condition 6, whatever the later operation meets. Thus
// roundToInt16(1/0), store((1/0) x 0), squareRoot(-1/0) and sine(1/0) are 11,
// sine(0/0) is 6; the argument check gives 5 only with nothing pending. When
// both operands of compareValues failed, division by zero decides. (A failing
// result that is dropped before a waiting operation leaves its condition
// pending; where it is found then is not the same in both units.)
//
// A store whose result is an infinity or a NaN is an error even with nothing
// pending (a loaded infinity or NaN): 6. compareValues of unordered operands
// (a NaN on either side, with nothing pending only a loaded one) answers
// equal, in both units: the native comparison reads FUCOM's C3 first, which
// unordered sets along with C2 and C0, and a fourth answer would cost it a
// further test for values the program never holds.
#include <cstdint>

#include "platform/arith/comparison.h"
#include "platform/arith/processor.h"
#include "platform/arith/single.h"
#include "platform/arith/working_value.h"

// Without an x87 the software unit is the only one: every translation unit
// is fixed to it.
#if !TARVENOX_HAS_X87
#if defined(TARVENOX_UNIT_NATIVE)
#error "the native unit needs an x87"
#endif
#ifndef TARVENOX_UNIT_SOFTWARE
#define TARVENOX_UNIT_SOFTWARE
#endif
#endif

namespace tarvenox {

// With the unit fixed at compile time (operations_inline.h) the operations
// are private to the translation unit, so its forms never meet others.
#if defined(TARVENOX_UNIT_NATIVE) || defined(TARVENOX_UNIT_SOFTWARE)
namespace {
#endif

[[gnu::always_inline]] inline WorkingValue load(const Single& value);
[[gnu::always_inline]] inline Single store(WorkingValue value);
// store into a variable, written by the unit's own store: a later load of it
// then waits for that store alone. On an error the variable keeps its value.
[[gnu::always_inline]] inline void storeInto(Single& variable, WorkingValue value);
[[gnu::always_inline]] inline WorkingValue add(WorkingValue left, const Single& right);
[[gnu::always_inline]] inline WorkingValue subtract(WorkingValue left, const Single& right);
[[gnu::always_inline]] inline WorkingValue multiply(WorkingValue left, const Single& right);
[[gnu::always_inline]] inline WorkingValue divide(WorkingValue left, const Single& right);
[[gnu::always_inline]] inline WorkingValue squareRoot(WorkingValue value);
[[gnu::always_inline]] inline WorkingValue sine(WorkingValue radians);
[[gnu::always_inline]] inline WorkingValue floorValue(WorkingValue value);
[[gnu::always_inline]] inline std::int16_t roundToInt16(WorkingValue value);
[[gnu::always_inline]] inline WorkingValue int16ToValue(std::int16_t value);
[[gnu::always_inline]] inline Comparison compareValues(WorkingValue left, WorkingValue right);
// Steps on the program's variables, each exactly the composition it names
// (result, flags, errors, and the variable kept on an error); the software
// unit takes the common operands without forming a working value.
// storeInto(variable, add(load(variable), addend)):
[[gnu::always_inline]] inline void addInto(Single& variable, const Single& addend);
// compareValues(load(left), load(right)):
[[gnu::always_inline]] inline Comparison compareSingles(const Single& left, const Single& right);
// roundToInt16(load(value)):
[[gnu::always_inline]] inline std::int16_t roundSingleToInt16(const Single& value);

#if defined(TARVENOX_UNIT_NATIVE) || defined(TARVENOX_UNIT_SOFTWARE)
}  // namespace
#endif

}  // namespace tarvenox

// The definitions: inline, so that the program's expressions compile to the
// unit's instructions without a call.
#include "platform/arith/operations_inline.h"

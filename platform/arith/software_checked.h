// SPDX-License-Identifier: MIT
#pragma once
// The software unit's operations with the tests the program's operations make
// around them: its sticky status bits are tested where the native path reads
// the status word, with the same error order. Shared by the software branch
// of the run-time choice (arithmetic_x87.cpp) and by the operations of a
// translation unit fixed to the software unit (operations_inline.h).
//
// Fail says where an error is raised: FailAtPlace at a return address the
// caller took itself; FailAtCaller from a cold, non-inlined function, whose
// own return address lies in the inlined caller's code.
//
// Included by arithmetic_x87.cpp, software_failure.cpp and operations_inline.h.
#include <cstdint>

#include "platform/arith/comparison.h"
#include "platform/arith/software_unit.h"
#include "platform/arith/x87_format.h"
#include "platform/machine/failure.h"

namespace tarvenox::unit {

// The unit's flags cleared, then the error raised at place.
[[noreturn, gnu::cold]] void softwareFailure(int error, const void* place);
// The error of the pending flags (errorOfStatus), or of a failed argument
// check (argumentErrorOf), at the caller's place.
[[noreturn, gnu::noinline, gnu::cold]] void softwareStatusFailure();
[[noreturn, gnu::noinline, gnu::cold]] void softwareArgumentFailure();

// A failed argument check is error 5, unless a condition is pending: it came
// first and decides, as in the native unit (nativeArgumentFailure).
inline int argumentErrorOf(std::uint16_t flags) {
    return (flags & native::errorFlags) ? errorOfStatus(flags) : argumentOutOfRange;
}

struct FailAtPlace {
    const void* place;
    [[noreturn, gnu::always_inline]] void status() const {
        softwareFailure(errorOfStatus(software::statusFlags), place);
    }
    [[noreturn, gnu::always_inline]] void argument() const {
        softwareFailure(argumentErrorOf(software::statusFlags), place);
    }
};

struct FailAtCaller {
    [[noreturn, gnu::always_inline]] void status() const { softwareStatusFailure(); }
    [[noreturn, gnu::always_inline]] void argument() const { softwareArgumentFailure(); }
};

namespace softwareChecked {

template <class Fail>
[[gnu::always_inline]] inline void testStatus(Fail fail) {
    if (software::statusFlags & native::errorFlags) [[unlikely]]
        fail.status();
}

// As the native store, whose stored infinity or NaN is an error even with
// nothing pending (a loaded one): 6, or the error of the pending flags. An
// infinity or a NaN stores as one, so the value is tested before the store,
// apart from the result (which waits for the store); the store's own
// overflow is in the flags.
template <class Fail>
[[gnu::always_inline]] inline Single store(WorkingValue value, Fail fail) {
    if (biasedExponentOf(value) == native::specialExponent) [[unlikely]]
        fail.status();
    Single result = software::store(value);
    testStatus(fail);
    return result;
}

// As the native FUCOMI: below zero (not -0, not a NaN) fails the argument
// check; a NaN passes quietly to the operation that waits; then whatever is
// pending.
template <class Fail>
[[gnu::always_inline]] inline WorkingValue squareRoot(WorkingValue x, Fail fail) {
    bool nan = biasedExponentOf(x) == native::specialExponent && (x.significand << 1) != 0;
    bool zero = biasedExponentOf(x) == 0 && x.significand == 0;
    if (signOf(x) && !zero && !nan) [[unlikely]]
        fail.argument();
    testStatus(fail);
    return software::squareRoot(x);
}

// The range is decided on the exponent first (2^31 and beyond, infinities
// and NaNs fail the argument check), then whatever is pending.
template <class Fail>
[[gnu::always_inline]] inline WorkingValue sine(WorkingValue x, Fail fail) {
    if (biasedExponentOf(x) > native::exponentBias + 30) [[unlikely]]
        fail.argument();
    testStatus(fail);
    return software::sine(x);
}

template <class Fail>
[[gnu::always_inline]] inline WorkingValue floorValue(WorkingValue value, Fail fail) {
    WorkingValue result = software::floorValue(value);
    testStatus(fail);
    return result;
}

template <class Fail>
[[gnu::always_inline]] inline std::int16_t roundToInt16(WorkingValue value, Fail fail) {
    std::int16_t result = software::roundToInt16(value);
    testStatus(fail);
    return result;
}

template <class Fail>
[[gnu::always_inline]] inline Comparison compareValues(WorkingValue left, WorkingValue right, Fail fail) {
    Comparison result = software::compareValues(left, right);
    testStatus(fail);
    return result;
}

// The program's forms on singles (software_single_forms.h): each the
// composition it stands for, with the same tests; the composition itself for
// the operands the form leaves.
template <class Fail>
[[gnu::always_inline]] inline Single addStored(Single left, Single right, Fail fail) {
    std::uint32_t sum;
    if (software::format::addNormalSingles(left.bits, right.bits, sum)) [[likely]] {
        testStatus(fail);
        return Single{sum};
    }
    return store(software::add(software::load(left), right), fail);
}

// The comparison and the rounding are tested as their compositions are,
// once, after the whole step.
template <class Fail>
[[gnu::always_inline]] inline Comparison compareSingles(Single left, Single right, Fail fail) {
    Comparison result = software::compareSingles(left, right);
    testStatus(fail);
    return result;
}

template <class Fail>
[[gnu::always_inline]] inline std::int16_t roundSingleToInt16(Single value, Fail fail) {
    std::int16_t result = software::roundSingleToInt16(value);
    testStatus(fail);
    return result;
}

}  // namespace softwareChecked
}  // namespace tarvenox::unit

// SPDX-License-Identifier: MIT
#pragma once
// The x87 unit's own instructions, one small asm block per operation. The
// working value lives in an x87 register (a long double) between them, so a
// chain of operations compiles to the bare instruction sequence plus one
// status read at each point where the unit is waited for.
//
// Every block is volatile with a memory clobber: the compiler must neither
// fold nor reorder the arithmetic, nor move the program's variables across it.
//
// The exceptions are masked (control word 0x133F). Invalid, zero-divide and
// overflow then leave a NaN or an infinity, and with single right operands
// nothing turns those back into a finite value: so the waiting operations test
// their result (a stored single's exponent, FISTP's integer indefinite, the
// argument of the square root and the sine), and only when it shows a masked
// response read the status word (FNSTSW, which costs more than the
// arithmetic) to tell the condition. The comparison reads it anyway.
#include <cstdint>

#include "platform/arith/processor.h"
#include "platform/arith/single.h"
#include "platform/arith/x87_format.h"

static_assert(tarvenox::hasX87, "the native unit exists only with an x87");

namespace tarvenox::native {

// The settings 0x1332 with invalid, zero-divide and overflow masked.
inline constexpr std::uint16_t coprocessorControlWord = 0x133F;

// 2^31 as a single: the sine's argument must lie strictly inside +-2^31.
inline constexpr Single sineLimit{0x4F000000u};

[[gnu::always_inline]] inline long double loadSingle(const Single& value) {
    long double x;
    asm volatile("flds %1" : "=t"(x) : "m"(value) : "memory");
    return x;
}

[[gnu::always_inline]] inline long double loadInt16(const std::int16_t& value) {
    long double x;
    asm volatile("filds %1" : "=t"(x) : "m"(value) : "memory");
    return x;
}

[[gnu::always_inline]] inline long double addSingle(long double x, const Single& right) {
    asm volatile("fadds %1" : "+t"(x) : "m"(right) : "memory");
    return x;
}

[[gnu::always_inline]] inline long double subtractSingle(long double x, const Single& right) {
    asm volatile("fsubs %1" : "+t"(x) : "m"(right) : "memory");
    return x;
}

[[gnu::always_inline]] inline long double multiplySingle(long double x, const Single& right) {
    asm volatile("fmuls %1" : "+t"(x) : "m"(right) : "memory");
    return x;
}

[[gnu::always_inline]] inline long double divideSingle(long double x, const Single& right) {
    asm volatile("fdivs %1" : "+t"(x) : "m"(right) : "memory");
    return x;
}

// FABS: the sign cleared, exactly; no condition.
[[gnu::always_inline]] inline long double absoluteOf(long double x) {
    asm volatile("fabs" : "+t"(x) : : "memory");
    return x;
}

// Rounds to binary32 (FSTP m32). With the exceptions masked an overflow
// stores an infinity, and a pending condition's infinity or NaN is stored as
// one: the caller tests the bits, not the status word.
[[gnu::always_inline]] inline void storeSingle(long double x, Single& out) {
    asm volatile("fstps %0" : "=m"(out) : "t"(x) : "st", "memory");
}

// FSTP m80, read back field by field: each load lies inside the store, so
// the store forwards to it (one wider load across its end waits for the
// store to reach the cache).
[[gnu::always_inline]] inline void storeExtended(long double x, std::uint64_t& significand,
                                                 std::uint16_t& signExponent) {
    struct {
        std::uint64_t significand;
        std::uint16_t signExponent;
    } out;
    asm volatile("fstpt %0" : "=m"(out) : "t"(x) : "st", "memory");
    significand = out.significand;
    signExponent = out.signExponent;
}

// An infinity or a NaN: the exponent field all ones.
[[gnu::always_inline]] inline bool isMaskedResult(Single stored) { return (stored.bits & 0x7F800000u) == 0x7F800000u; }

// FISTP m16 under the current rounding (to nearest, ties to even); out of
// range (or from an infinity or NaN) it stores the integer indefinite.
inline constexpr std::int16_t integerIndefinite = -32768;

[[gnu::always_inline]] inline void storeInt16(long double x, std::int16_t& out) {
    asm volatile("fistps %0" : "=m"(out) : "t"(x) : "st", "memory");
}

// FRNDINT under a temporary rounding toward minus infinity.
[[gnu::always_inline]] inline long double floorOf(long double x, std::uint16_t& status) {
    std::uint16_t saved;
    asm volatile("fnstcw %0" : "=m"(saved) : : "memory");
    std::uint16_t down = static_cast<std::uint16_t>((saved & ~0x0C00u) | 0x0400u);
    asm volatile("fldcw %2\n\tfrndint\n\tfldcw %3\n\tfnstsw %1"
                 : "+t"(x), "=a"(status)
                 : "m"(down), "m"(saved)
                 : "memory");
    return x;
}

// 0 > x, with FUCOMI: negative and not -0; a NaN compares unordered.
[[gnu::always_inline]] inline bool isBelowZero(long double x) {
    bool below;
    asm volatile("fldz\n\tfucomip %%st(1), %%st" : "=@cca"(below) : "t"(x) : "memory");
    return below;
}

[[gnu::always_inline]] inline long double squareRootOf(long double x) {
    asm volatile("fsqrt" : "+t"(x) : : "memory");
    return x;
}

// 2^31 > |x|, with FUCOMI: false for 2^31 and beyond, infinities and NaNs.
[[gnu::always_inline]] inline bool isInsideSineRange(long double x) {
    bool inside;
    asm volatile(
        "flds %2\n\tfld %%st(1)\n\tfabs\n\tfxch\n\t"
        "fucomip %%st(1), %%st\n\tfstp %%st(0)"
        : "=@cca"(inside)
        : "t"(x), "m"(sineLimit)
        : "memory");
    return inside;
}

[[gnu::always_inline]] inline long double sineOf(long double x) {
    asm volatile("fsin" : "+t"(x) : : "memory");
    return x;
}

// FUCOMPP with the left value in ST(0): the condition codes of left against
// right and every pending condition.
[[gnu::always_inline]] inline std::uint16_t compareWith(long double left, long double right) {
    std::uint16_t status;
    asm volatile("fucompp\n\tfnstsw %0" : "=a"(status) : "t"(left), "u"(right) : "st", "st(1)", "memory");
    return status;
}

[[gnu::always_inline]] inline std::uint16_t statusWord() {
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=a"(status) : : "memory");
    return status;
}

[[gnu::always_inline]] inline void clearExceptions() { asm volatile("fnclex" : : : "memory"); }

[[gnu::always_inline]] inline void initialise() { asm volatile("fninit" : : : "memory"); }

[[gnu::always_inline]] inline void loadControlWord(std::uint16_t word) {
    asm volatile("fldcw %0" : : "m"(word) : "memory");
}

[[gnu::always_inline]] inline std::uint16_t controlWord() {
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

}  // namespace tarvenox::native

// SPDX-License-Identifier: MIT
#pragma once
// The x87 itself as the reference for the software unit: each operation as
// the bare instruction under the control word 0x133F (the program's 0x1332
// with every exception masked), returning the status bits it raised.
#include <cstdint>

#include "platform/arith/working_value.h"

namespace tarvenox::oracle {

// The six exception flags: invalid 0x01, denormal 0x02, zero divide 0x04, overflow 0x08, underflow
// 0x10, precision 0x20. The rest of the status word, such as condition bits and stack top, is
// dropped so that two outcomes compare by exceptions alone.
constexpr std::uint16_t statusMask = 0x3F;

// Puts the x87 under 0x133F, which rounds to nearest at 64-bit precision, and restores the
// caller's word on leaving. The operations below run under whatever word is in force, so a caller
// keeps one of these alive around them.
struct ControlWordScope {
    std::uint16_t saved = 0;
    ControlWordScope() {
        static const std::uint16_t program = 0x133F;
        asm volatile("fnstcw %0\n\tfldcw %1" : "=m"(saved) : "m"(program) : "memory");
    }
    ~ControlWordScope() { asm volatile("fldcw %0" : : "m"(saved) : "memory"); }
    // A copy would load the saved word a second time, possibly in the middle of another scope.
    ControlWordScope(const ControlWordScope&) = delete;
    ControlWordScope& operator=(const ControlWordScope&) = delete;
};

// fstpt writes ten bytes from the start of value, so WorkingValue has to begin with the x87
// extended format.
struct Outcome {
    WorkingValue value;
    std::uint16_t status;
};

// fnclex comes first because the flags are sticky: without it an earlier operation's exceptions
// would show here. Loading and storing the 80-bit format raises no numeric exception, so the flags
// are the instruction's own. The popping store leaves the register stack as it was.
#define TARVENOX_ORACLE_SINGLE_OP(name, instruction)                                          \
    inline Outcome name(WorkingValue left, std::uint32_t right) {                             \
        Outcome out{};                                                                        \
        asm volatile("fnclex\n\tfldt %2\n\t" instruction " %3\n\tfstpt %0\n\tfnstsw %1"       \
                     : "=m"(out.value), "=m"(out.status)                                      \
                     : "m"(left), "m"(right)                                                  \
                     : "memory");                                                             \
        out.status &= statusMask;                                                             \
        return out;                                                                           \
    }
// right is the bit pattern of a single, and the order is left op right: divide of 1.0 by
// 0x40400000 (3.0) gives a rounded third with status 0x20, by 0 infinity with 0x04.
TARVENOX_ORACLE_SINGLE_OP(add, "fadds")
TARVENOX_ORACLE_SINGLE_OP(subtract, "fsubs")
TARVENOX_ORACLE_SINGLE_OP(multiply, "fmuls")
TARVENOX_ORACLE_SINGLE_OP(divide, "fdivs")
#undef TARVENOX_ORACLE_SINGLE_OP

// Two working values: st(0) = left, st(1) = right, st(0) op= st(1).
#define TARVENOX_ORACLE_VALUES_OP(name, instruction)                                                \
    inline Outcome name(WorkingValue left, WorkingValue right) {                                    \
        Outcome out{};                                                                              \
        asm volatile("fnclex\n\tfldt %3\n\tfldt %2\n\t" instruction " %%st(1), %%st\n\tfstpt %0\n\t" \
                     "fstp %%st(0)\n\tfnstsw %1"                                                    \
                     : "=m"(out.value), "=m"(out.status)                                            \
                     : "m"(left), "m"(right)                                                        \
                     : "memory");                                                                   \
        out.status &= statusMask;                                                                   \
        return out;                                                                                 \
    }
TARVENOX_ORACLE_VALUES_OP(addValues, "fadd")
TARVENOX_ORACLE_VALUES_OP(subtractValues, "fsub")
TARVENOX_ORACLE_VALUES_OP(multiplyValues, "fmul")
TARVENOX_ORACLE_VALUES_OP(divideValues, "fdiv")
#undef TARVENOX_ORACLE_VALUES_OP

#define TARVENOX_ORACLE_UNARY_OP(name, instruction)                                     \
    inline Outcome name(WorkingValue value) {                                           \
        Outcome out{};                                                                  \
        asm volatile("fnclex\n\tfldt %2\n\t" instruction "\n\tfstpt %0\n\tfnstsw %1"    \
                     : "=m"(out.value), "=m"(out.status)                                \
                     : "m"(value)                                                       \
                     : "memory");                                                       \
        out.status &= statusMask;                                                       \
        return out;                                                                     \
    }
TARVENOX_ORACLE_UNARY_OP(squareRoot, "fsqrt")
TARVENOX_ORACLE_UNARY_OP(sine, "fsin")
#undef TARVENOX_ORACLE_UNARY_OP

inline Outcome floorValue(WorkingValue value) {
    // Differs from 0x133F only in bit 10, which selects rounding toward minus infinity: -1.5
    // becomes -2, with the precision flag set.
    static const std::uint16_t roundDown = 0x173F;
    static const std::uint16_t program = 0x133F;
    Outcome out{};
    // Ends by loading 0x133F, not the word found on entry, so it belongs inside a
    // ControlWordScope.
    asm volatile("fnclex\n\tfldcw %3\n\tfldt %2\n\tfrndint\n\tfstpt %0\n\tfnstsw %1\n\tfldcw %4"
                 : "=m"(out.value), "=m"(out.status)
                 : "m"(value), "m"(roundDown), "m"(program)
                 : "memory");
    out.status &= statusMask;
    return out;
}

// Widening a single is exact, but a denormal still raises a flag: bits 0x00000001 give 2^-149 with
// status 0x02.
inline Outcome load(std::uint32_t bits) {
    Outcome out{};
    asm volatile("fnclex\n\tflds %2\n\tfstpt %0\n\tfnstsw %1" : "=m"(out.value), "=m"(out.status) : "m"(bits) : "memory");
    out.status &= statusMask;
    return out;
}

// Every 16-bit integer fits exactly, so the status is 0.
inline Outcome int16ToValue(std::int16_t integer) {
    Outcome out{};
    asm volatile("fnclex\n\tfilds %2\n\tfstpt %0\n\tfnstsw %1" : "=m"(out.value), "=m"(out.status) : "m"(integer) : "memory");
    out.status &= statusMask;
    return out;
}

struct StoreOutcome {
    std::uint32_t bits;
    std::uint16_t status;
};
// Here the store itself rounds and raises the flags: 1 + 2^-24 is a tie and goes to the even
// 0x3F800000 with status 0x20, and a value too large gives infinity with 0x28.
inline StoreOutcome store(WorkingValue value) {
    StoreOutcome out{};
    asm volatile("fnclex\n\tfldt %2\n\tfstps %0\n\tfnstsw %1" : "=m"(out.bits), "=m"(out.status) : "m"(value) : "memory");
    out.status &= statusMask;
    return out;
}

struct IntegerOutcome {
    std::int16_t integer;
    std::uint16_t status;
};
// Ties go to even, so 2.5 gives 2 with status 0x20. NaN or a result out of range, such as 40000,
// stores -32768 with 0x01.
inline IntegerOutcome roundToInt16(WorkingValue value) {
    IntegerOutcome out{};
    asm volatile("fnclex\n\tfldt %2\n\tfistps %0\n\tfnstsw %1" : "=m"(out.integer), "=m"(out.status) : "m"(value) : "memory");
    out.status &= statusMask;
    return out;
}

// FUCOMPP of st(0) = left with st(1) = right: the raw status word, condition
// bits C0 (less), C3 (equal), all three when unordered.
inline std::uint16_t compareStatus(WorkingValue left, WorkingValue right) {
    std::uint16_t status = 0;
    // left is loaded last so that it is st(0). The result is not cut by statusMask, which would
    // remove the condition bits: 1.0 against 2.0 sets 0x0100, equal values 0x4000, and a greater
    // left none of the three.
    asm volatile("fnclex\n\tfldt %2\n\tfldt %1\n\tfucompp\n\tfnstsw %0" : "=m"(status) : "m"(left), "m"(right) : "memory");
    return status;
}

}  // namespace tarvenox::oracle

#pragma once
// The software replacement of the x87 unit: the same operations on the same
// bit layout, in integer arithmetic, with bit-identical results. Exception
// conditions are kept as sticky flags, as the x87 keeps them in its status
// word; the service layer (arithmetic.cpp) tests them where the unit would be
// waited for.
#include <cstdint>

#include "platform/arith/comparison.h"
#include "platform/arith/single.h"
#include "platform/arith/working_value.h"

namespace tarvenox::software {

// x87 status word bits: invalid 0x01, denormal 0x02, zero-divide 0x04,
// overflow 0x08, underflow 0x10, precision 0x20.
// One set per thread, as each thread would have its own unit. Defined here
// with its constant start value, so every access is a plain TLS load rather
// than a call through an initialisation wrapper.
inline thread_local std::uint16_t statusFlags = 0;

WorkingValue load(Single value);
Single store(WorkingValue value);
WorkingValue add(WorkingValue left, Single right);
WorkingValue subtract(WorkingValue left, Single right);
WorkingValue multiply(WorkingValue left, Single right);
WorkingValue divide(WorkingValue left, Single right);
// General forms on two working values (the sine needs them).
WorkingValue addValues(WorkingValue left, WorkingValue right);
WorkingValue subtractValues(WorkingValue left, WorkingValue right);
WorkingValue multiplyValues(WorkingValue left, WorkingValue right);
WorkingValue divideValues(WorkingValue left, WorkingValue right);
WorkingValue squareRoot(WorkingValue value);
// The caller has done the range check.
WorkingValue sine(WorkingValue radians);
WorkingValue floorValue(WorkingValue value);
// Out of range: invalid flag and the integer indefinite 0x8000, as FISTP.
std::int16_t roundToInt16(WorkingValue value);
WorkingValue int16ToValue(std::int16_t value);
Comparison compareValues(WorkingValue left, WorkingValue right);

}  // namespace tarvenox::software

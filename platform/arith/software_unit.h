// SPDX-License-Identifier: MIT
#pragma once
// The software replacement of the x87 unit: the same operations on the same
// bit layout, in integer arithmetic, with bit-identical results. Exception
// conditions are kept as sticky flags, as the x87 keeps them in its status
// word (software_status.h); the operations of arithmetic.h test them where
// the unit would be waited for (software_checked.h).
//
// The operations of the program's own operand form (load, store, working
// value op single, the square root) are inline, their rare cases out of
// line: the headers included at the end.
#include <cstdint>

#include "platform/arith/comparison.h"
#include "platform/arith/single.h"
#include "platform/arith/software_status.h"
#include "platform/arith/working_value.h"

namespace tarvenox::software {

inline WorkingValue load(Single value);
inline Single store(WorkingValue value);
inline WorkingValue add(WorkingValue left, Single right);
inline WorkingValue subtract(WorkingValue left, Single right);
inline WorkingValue multiply(WorkingValue left, Single right);
inline WorkingValue divide(WorkingValue left, Single right);
inline WorkingValue squareRoot(WorkingValue value);
// General forms on two working values (the sine needs them).
WorkingValue addValues(WorkingValue left, WorkingValue right);
WorkingValue subtractValues(WorkingValue left, WorkingValue right);
WorkingValue multiplyValues(WorkingValue left, WorkingValue right);
WorkingValue divideValues(WorkingValue left, WorkingValue right);
// The caller has done the range check.
WorkingValue sine(WorkingValue radians);
WorkingValue floorValue(WorkingValue value);
// Out of range: invalid flag and the integer indefinite 0x8000, as FISTP.
inline std::int16_t roundToInt16(WorkingValue value);
WorkingValue int16ToValue(std::int16_t value);
inline Comparison compareValues(WorkingValue left, WorkingValue right);
// The program's steps on singles, each exactly its composition:
// store(add(load(left), right)), compareValues(load(left), load(right)),
// roundToInt16(load(value)).
inline Single addStored(Single left, Single right);
inline Comparison compareSingles(Single left, Single right);
inline std::int16_t roundSingleToInt16(Single value);

}  // namespace tarvenox::software

#include "platform/arith/software_load_store.h"
#include "platform/arith/software_operations.h"
#include "platform/arith/software_round_compare.h"
#include "platform/arith/software_single_forms.h"
#include "platform/arith/software_square_root.h"

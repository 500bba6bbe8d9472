// SPDX-License-Identifier: MIT
// The unit is chosen once per loop; each unit's loops are compiled for it
// (timed_loops_body.inc). Without an x87 only the software loops exist.
#include "measurement/timed_loops.h"

#include "platform/arith/processor.h"
#include "platform/arith/unit_choice.h"

namespace tarvenox {
namespace {

[[maybe_unused]] bool nativeChosen() { return arithmeticMode() == ArithmeticMode::coprocessor; }

}  // namespace

bool trigonometricPass() {
    if constexpr (hasX87)
        if (nativeChosen()) return nativeLoops::trigonometricPass();
    return softwareLoops::trigonometricPass();
}

bool squareRootPass() {
    if constexpr (hasX87)
        if (nativeChosen()) return nativeLoops::squareRootPass();
    return softwareLoops::squareRootPass();
}

void trigonometricLoop() {
    if constexpr (hasX87)
        if (nativeChosen()) return nativeLoops::trigonometricLoop();
    softwareLoops::trigonometricLoop();
}

void squareRootLoop() {
    if constexpr (hasX87)
        if (nativeChosen()) return nativeLoops::squareRootLoop();
    softwareLoops::squareRootLoop();
}

}  // namespace tarvenox

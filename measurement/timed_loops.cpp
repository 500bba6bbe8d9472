// The unit is chosen once per loop; each unit's loops are compiled for it
// (timed_loops_body.inc).
#include "measurement/timed_loops.h"

#include "platform/arith/unit_choice.h"

namespace tarvenox {
namespace {

bool softwareChosen() { return arithmeticMode() == ArithmeticMode::software; }

}  // namespace

bool trigonometricPass() {
    return softwareChosen() ? softwareLoops::trigonometricPass() : nativeLoops::trigonometricPass();
}

bool squareRootPass() { return softwareChosen() ? softwareLoops::squareRootPass() : nativeLoops::squareRootPass(); }

void trigonometricLoop() {
    if (softwareChosen())
        softwareLoops::trigonometricLoop();
    else
        nativeLoops::trigonometricLoop();
}

void squareRootLoop() {
    if (softwareChosen())
        softwareLoops::squareRootLoop();
    else
        nativeLoops::squareRootLoop();
}

}  // namespace tarvenox

#include "measurement/timed_loops.h"

#include "app/color_table.h"
#include "measurement/measurement_texts.h"
#include "measurement/measurement_variables.h"
#include "platform/arith/arithmetic.h"
#include "platform/machine/stop.h"
#include "platform/number/number_output.h"
#include "platform/screen/display.h"

namespace tarvenox {
namespace {

// Nothing reads the pass results; this tells the optimiser that something
// might, without adding an instruction.
[[gnu::always_inline]] inline void keepResult(const Single& result) { asm volatile("" : : "m"(result)); }

[[gnu::always_inline]] inline bool counterStillInRange() {
    return compareValues(load(testCounter), load(lastCountValue)) != Comparison::greater;
}

}  // namespace

bool trigonometricPass() {
    checkStop();
    sineResult = store(sine(multiply(load(sineFactor), piValue)));
    keepResult(sineResult);
    locate(6, 28);
    setColor(colorSlot(6));
    printNumber(testCounter, Ending::lineEnd);
    locate(6, 35);
    setColor(colorSlot(7));
    printText(timesText);
    testCounter = store(add(load(testCounter), oneValue));
    testCounter = store(add(load(testCounter), oneValue));
    return counterStillInRange();
}

bool squareRootPass() {
    checkStop();
    squareRootResult = store(squareRoot(load(rootArgumentValue)));
    keepResult(squareRootResult);
    locate(8, 28);
    setColor(colorSlot(6));
    printNumber(testCounter, Ending::lineEnd);
    locate(8, 35);
    setColor(colorSlot(7));
    printText(timesText);
    testCounter = store(add(load(testCounter), oneValue));
    testCounter = store(add(load(testCounter), oneValue));
    return counterStillInRange();
}

void trigonometricLoop() {
    testCounter = store(load(zeroValue));
    while (trigonometricPass()) {
    }
}

void squareRootLoop() {
    testCounter = store(load(zeroValue));
    while (squareRootPass()) {
    }
}

}  // namespace tarvenox

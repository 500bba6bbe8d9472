#include "measurement/evaluation.h"

#include <string_view>

#include "app/color_table.h"
#include "app/key_loop.h"
#include "measurement/measurement_texts.h"
#include "measurement/measurement_variables.h"
#include "platform/arith/arithmetic.h"
#include "platform/machine/stop.h"
#include "platform/number/number_output.h"
#include "platform/screen/display.h"

namespace tarvenox {

ResultCase evaluateTest(std::int16_t row, std::int16_t bandTop, const Single& bandBottom, const Single& referenceSeconds) {
    checkStop();
    const Comparison outcome = compareValues(load(referenceSeconds), load(elapsedSeconds));
    std::string_view closingText;
    int barSlot;
    // The quotient and the product stay one working value up to the floor.
    if (outcome == Comparison::greater) {
        ratioPercent = store(floorValue(multiply(divide(load(elapsedSeconds), referenceSeconds), hundredValue)));
        shownPercent = store(subtract(load(hundredValue), ratioPercent));
        closingText = fasterClosingText;
        barSlot = 2;
    } else if (outcome == Comparison::less) {
        ratioPercent = store(floorValue(multiply(divide(load(referenceSeconds), elapsedSeconds), hundredValue)));
        shownPercent = store(subtract(load(ratioPercent), hundredValue));
        closingText = slowerClosingText;
        barSlot = 5;
    } else {
        ratioPercent = store(floorValue(multiply(divide(load(elapsedSeconds), referenceSeconds), hundredValue)));
        if (compareValues(load(ratioPercent), load(hundredValue)) == Comparison::equal)
            shownPercent = store(load(zeroValue));
        closingText = equalClosingText;
        barSlot = 2;
    }

    // Later items overwrite earlier ones where they overlap.
    checkStop();
    locate(row, 58);
    setColor(colorSlot(6));
    printNumber(shownPercent, Ending::semicolon);
    checkStop();
    locate(row, 62);
    setColor(colorSlot(7));
    printText(percentOpenText);
    checkStop();
    locate(row, 40);
    setColor(colorSlot(6));
    printNumber(elapsedSeconds, Ending::lineEnd);
    checkStop();
    locate(row, 45);
    setColor(colorSlot(7));
    printText(secondsText);
    checkStop();
    locate(row, 65);
    setColor(colorSlot(6));
    printNumber(marginSeconds, Ending::lineEnd);
    checkStop();
    locate(row, 70);
    setColor(colorSlot(7));
    printText(closingText);

    // 5 pixels a second from x = 100; never past the 100-second line, and at
    // least 5 pixels for a faster time under one second.
    checkStop();
    barLength = store(multiply(load(elapsedSeconds), fiveValue));
    barEnd = store(add(load(barLength), hundredValue));
    checkStop();
    if (compareValues(load(barEnd), load(barLimitValue)) == Comparison::greater) {
        barEnd = store(load(barLimitValue));
    } else if (outcome == Comparison::greater &&
               compareValues(load(elapsedSeconds), load(oneValue)) == Comparison::less) {
        barEnd = store(load(minimumBarEndValue));
    }
    checkStop();
    fillBox(101, bandTop, barEnd, bandBottom, colorSlot(barSlot));
    if (outcome == Comparison::greater) return ResultCase::faster;
    return outcome == Comparison::less ? ResultCase::slower : ResultCase::equal;
}

void closeRun() {
    checkStop();
    locate(1, 2);
    setColor(colorSlot(0));
    printText(measuringLabelText);
    checkStop();
    locate(8, 4);
    setColor(colorSlot(7));
    printText(squareRootNameText);
    checkStop();
    locate(24, 7);
    setColor(colorSlot(7));
    printText(closingLegendText);
    checkStop();
    if (waitForReturnOrEscape() == KeyChoice::escapeKey) quitProgram();
}

}  // namespace tarvenox

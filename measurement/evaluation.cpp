// SPDX-License-Identifier: MIT
#include "measurement/evaluation.h"

#include <string_view>

#include "steps/color_table.h"
#include "steps/text_step.h"
#include "steps/key_loop.h"
#include "measurement/measurement_texts.h"
#include "measurement/measurement_variables.h"
#include "platform/arith/arithmetic.h"
#include "platform/machine/stop.h"
#include "platform/number/number_output.h"
#include "platform/screen/screen_operations.h"
#include "platform/text/program_texts.h"

namespace tarvenox {

// Turns one timed result into a table row and a bar. Comparing the reference with the elapsed time
// picks the percentage formula, the closing text and the bar's colour slot together, and the row
// and bar are then drawn from those choices. elapsedSeconds and marginSeconds are read from the
// shared variables, so the clock must be stopped first. The percentage stays in shownPercent,
// where the result report picks it up afterwards.
ResultCase evaluateTest(std::int16_t row, std::int16_t bandTop, const Single& bandBottom, const Single& referenceSeconds) {
    checkStop();
    const Comparison outcome = compareValues(load(referenceSeconds), load(elapsedSeconds));
    std::string_view closingText;
    int barSlot;
    // The quotient and the product stay one working value up to the floor.
    if (outcome == Comparison::greater) {
        // For 11 seconds against 22 the ratio is 50, and 100 - 50 shows 50.
        ratioPercent = store(floorValue(multiply(divide(load(elapsedSeconds), referenceSeconds), hundredValue)));
        shownPercent = store(subtract(load(hundredValue), ratioPercent));
        closingText = fasterClosingText;
        barSlot = 2;
    } else if (outcome == Comparison::less) {
        // The quotient is turned round so that it stays below 100: 33 seconds against 22 gives
        // 66.67, floored to 66, and the shown value is 66 - 100 = -34.
        ratioPercent = store(floorValue(multiply(divide(load(referenceSeconds), elapsedSeconds), hundredValue)));
        shownPercent = store(subtract(load(ratioPercent), hundredValue));
        closingText = slowerClosingText;
        barSlot = 5;
    } else {
        // Equal nonzero times divide to exactly 1, so the ratio is 100 and 0 is shown.
        ratioPercent = store(floorValue(multiply(divide(load(elapsedSeconds), referenceSeconds), hundredValue)));
        if (compareValues(load(ratioPercent), load(hundredValue)) == Comparison::equal)
            shownPercent = store(load(zeroValue));
        closingText = equalClosingText;
        barSlot = 2;
    }

    // Later items overwrite earlier ones where they overlap.
    placeNumber(row, 58, 6, shownPercent, Ending::semicolon);
    placeText(row, 62, 7, percentOpenText);
    placeNumber(row, 40, 6, elapsedSeconds, Ending::lineEnd);
    placeText(row, 45, 7, secondsText);
    placeNumber(row, 65, 6, marginSeconds, Ending::lineEnd);
    placeText(row, 70, 7, closingText);

    // 5 pixels a second from x = 100; never past the 100-second line, and at
    // least 5 pixels for a faster time under one second.
    checkStop();
    barLength = store(multiply(load(elapsedSeconds), fiveValue));
    barEnd = store(add(load(barLength), hundredValue));
    checkStop();
    // 120 seconds would end at 700 and is cut to 600; a faster 0.4 seconds would end at 102 and is
    // raised to 105, which leaves five pixels from 101.
    if (compareValues(load(barEnd), load(barLimitValue)) == Comparison::greater) {
        barEnd = store(load(barLimitValue));
    } else if (outcome == Comparison::greater &&
               compareValues(load(elapsedSeconds), load(oneValue)) == Comparison::less) {
        barEnd = store(load(minimumBarEndValue));
    }
    checkStop();
    fillBox(101, bandTop, barEnd, bandBottom, colourSlot(barSlot));
    if (outcome == Comparison::greater) return ResultCase::faster;
    return outcome == Comparison::less ? ResultCase::slower : ResultCase::equal;
}

// The label is redrawn in slot 0 and the test name in 7, undoing the highlight of the second test.
// The wait comes last, so the finished screen stays up until a key; Return simply goes back to the
// caller.
void closeRun() {
    placeText(1, 2, 0, measuringLabelText);
    placeText(8, 4, 7, squareRootTestName);
    placeText(24, 7, 7, closingLegendText);
    checkStop();
    if (waitForReturnOrEscape() == KeyChoice::escapeKey) quitProgram();
}

}  // namespace tarvenox

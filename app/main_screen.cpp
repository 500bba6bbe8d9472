// SPDX-License-Identifier: MIT
#include "app/main_screen.h"

#include <cstdint>
#include <string_view>

#include "steps/color_table.h"
#include "steps/key_loop.h"
#include "app/main_screen_texts.h"
#include "steps/text_step.h"
#include "measurement/measurement_run.h"
#include "measurement/pace.h"
#include "platform/arith/unit_choice.h"
#include "platform/machine/stop.h"
#include "platform/screen/screen_operations.h"
#include "platform/text/program_texts.h"

namespace tarvenox {
namespace {

// Draws the main screen and alternates it with the key wait and the measurement run. Drawing goes
// from back to front: cleared screen, filled areas, frames, then texts, since a later fill would
// cover what is already there. checkStop runs before each direct drawing step, so a STOP takes
// effect between steps. programEntry fills the colour table and applies the tail's options before
// calling mainScreen.
constexpr std::int16_t solidLine = static_cast<std::int16_t>(0xFFFF);

}  // namespace

void drawMainScreen() {
    checkStop();
    clearScreen();

    checkStop();
    fillBox(0, 0, 639, 399, colourSlot(0));
    checkStop();
    fillBox(15, 25, 625, 150, colourSlot(8));
    checkStop();
    drawBox(15, 25, 625, 150, colourSlot(11), solidLine);
    checkStop();
    // Top and bottom are both 55, so this box collapses into one horizontal line below the
    // headings.
    drawBox(15, 55, 625, 55, colourSlot(11), solidLine);
    checkStop();
    // Neighbouring boxes share their edges at x = 300, 385 and 450, which makes each a single
    // dividing line. The first column, 15 to 215, needs no box of its own: the outer frame closes
    // its left side.
    drawBox(215, 25, 300, 150, colourSlot(11), solidLine);
    checkStop();
    drawBox(300, 25, 385, 150, colourSlot(11), solidLine);
    checkStop();
    drawBox(385, 25, 450, 150, colourSlot(11), solidLine);
    checkStop();
    drawBox(450, 25, 625, 150, colourSlot(11), solidLine);

    // The title is the one text with a background: reversed.
    checkStop();
    locate(1, 24);
    checkStop();
    setColor(colourSlot(3), colourSlot(6));
    checkStop();
    printText(titleText);

    placeText(1, 60, 7, nameLineText);
    placeText(3, 7, 14, operationHeading);
    placeText(3, 29, 7, passCountHeading);
    placeText(3, 40, 7, timeHeading);
    placeText(3, 50, 7, referenceHeading);
    placeText(3, 60, 6, resultHeading);
    placeText(6, 4, 7, sineTestName);
    placeText(8, 4, 7, squareRootTestName);
    placeText(24, 7, 6, startKeyLegend);
    // The unit that does the arithmetic: neither machine claims an x87 it does not use.
    const bool software = arithmeticMode() == ArithmeticMode::software;
    if (paced()) {
        // Shorter, so that it still ends at column 80.
        const std::string_view credit = software ? pacedCreditLineSoftware : pacedCreditLine;
        // size() counts bytes, which equal columns because the credit is plain ASCII: 23
        // characters give column 58, and 58 + 23 - 1 = 80.
        placeText(24, static_cast<std::int16_t>(81 - credit.size()), 7, credit);
    } else {
        placeText(24, 55, 7, software ? creditLineSoftware : creditLine);
    }
}

void mainScreen() {
    for (;;) {
        drawMainScreen();
        // Escape ends the program inside quitProgram, so the run below is reached only for another
        // choice.
        if (waitForReturnOrEscape() == KeyChoice::escapeKey) quitProgram();
        measurementRun();
    }
}

}  // namespace tarvenox

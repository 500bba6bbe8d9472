// SPDX-License-Identifier: MIT
#include "measurement/comparison_graph.h"

#include <cstdint>

#include "steps/color_table.h"
#include "steps/text_step.h"
#include "measurement/measurement_texts.h"
#include "measurement/measurement_variables.h"
#include "platform/arith/arithmetic.h"
#include "platform/machine/stop.h"
#include "platform/screen/screen_operations.h"
#include "platform/text/program_texts.h"

namespace tarvenox {
namespace {

// Draws the fixed part of the graph in layers: labels, the reference bar, the scale, then frame,
// ticks and grid lines over the bar. It leaves its results in barLength and barEnd, which the
// evaluation later overwrites for the test bars.
constexpr std::int16_t solidStyle = static_cast<std::int16_t>(0xFFFF);
// Four bits set, four clear, repeated. The cast is needed because both patterns exceed the int16
// range; the solid one becomes -1.
constexpr std::int16_t dashedStyle = static_cast<std::int16_t>(0xF0F0);

// x is a pixel column, so 150 stands for 10 seconds; slot goes through colourSlot when the line is
// drawn.
struct GridLine {
    std::int16_t x;
    int slot;
    std::int16_t style;
};

// The tens of seconds inside the frame: the 20-second line solid.
constexpr GridLine gridLines[] = {
    {150, 10, dashedStyle}, {200, 13, solidStyle},  {250, 10, dashedStyle},
    {300, 11, dashedStyle}, {350, 10, dashedStyle}, {400, 11, dashedStyle},
    {450, 10, dashedStyle}, {500, 11, dashedStyle}, {550, 10, dashedStyle},
};

}  // namespace

void drawComparisonGraph() {
    placeText(13, 2, 6, referenceMachineText);
    checkStop();
    locate(14, 4);
    printText(referenceUnitText);
    placeText(17, 4, 7, trigonometricLabelText);
    checkStop();
    locate(20, 4);
    printText(squareRootLabelText);

    checkStop();
    // With a reference of 22 seconds the length is 110 and the bar ends at x = 210.
    barLength = store(multiply(load(trigonometricReferenceSeconds), fiveValue));
    barEnd = store(add(load(barLength), hundredValue));
    checkStop();
    fillBox(101, 200, barEnd, referenceBandBottom, colourSlot(14));

    placeText(11, 10, 7, scaleText);

    checkStop();
    drawBox(100, 180, 600, 350, colourSlot(11), solidStyle);

    checkStop();
    // Ticks stand on the frame's top edge at y = 180, 20 seconds apart.
    drawBox(100, 175, 100, 180, colourSlot(11), solidStyle);
    checkStop();
    drawBox(200, 175, 200, 180, colourSlot(13), solidStyle);
    checkStop();
    drawBox(300, 175, 300, 180, colourSlot(11), solidStyle);
    checkStop();
    drawBox(400, 175, 400, 180, colourSlot(11), solidStyle);
    checkStop();
    drawBox(500, 175, 500, 180, colourSlot(11), solidStyle);

    // Lines start at 181 to leave the top edge whole. A bar ending at 210 is crossed by those at
    // 150 and 200.
    for (const GridLine& line : gridLines) {
        checkStop();
        drawBox(line.x, 181, line.x, 350, colourSlot(line.slot), line.style);
    }
}

}  // namespace tarvenox

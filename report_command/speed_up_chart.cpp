// SPDX-License-Identifier: MIT
#include "report_command/speed_up_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/screen/screen_operations.h"
#include "platform/text/shift_jis.h"
#include "report_command/chart_scale.h"
#include "report_command/chart_texts.h"
#include "platform/text/program_texts.h"

namespace tarvenox::reportCommand {
namespace {

// The colours of the result screen under the default colour table.
constexpr std::int16_t black = 0;
constexpr std::int16_t fasterBarColour = 2;
constexpr std::int16_t slowerBarColour = 5;
constexpr std::int16_t numberColour = 6;  // yellow text
constexpr std::int16_t labelColour = 7;   // white text
constexpr std::int16_t headingBoxColour = 8;
constexpr std::int16_t frameColour = 11;
constexpr std::int16_t fineLineColour = 10;
constexpr std::int16_t referenceBarColour = 14;
constexpr std::int16_t headingColour = 14;
constexpr std::int16_t solid = static_cast<std::int16_t>(0xFFFF);
constexpr std::int16_t dashed = static_cast<std::int16_t>(0xF0F0);

constexpr int scaleRow = 5;
constexpr int frameTop = 84;  // under the scale row, as the result screen's frame under its scale
constexpr int frameBottom = 350;
constexpr int referenceRow = firstChartRow;
// The text columns wholly inside the frame's lines (x = 100 and 600).
constexpr int frameFirstColumn = axisLeft / 8 + 2;
constexpr int frameLastColumn = axisRight / 8;
constexpr int frameColumns = frameLastColumn - frameFirstColumn + 1;

int rowTop(int row) { return (row - 1) * 16; }
int columnLeft(int column) { return (column - 1) * 8; }

// No line end: nothing may scroll the chart.
void place(int row, int column, std::int16_t colour, std::string_view shiftJis) {
    locate(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column));
    setColor(colour);
    writeText(shiftJis);
}

// The first columns of a Shift-JIS text, never half a character.
std::string_view cut(std::string_view shiftJis, int columns) {
    std::size_t at = 0;
    while (at < shiftJis.size()) {
        const std::size_t width = isLeadByte(static_cast<std::uint8_t>(shiftJis[at])) ? 2 : 1;
        if (at + width > static_cast<std::size_t>(columns)) break;
        at += width;
    }
    return shiftJis.substr(0, std::min(at, shiftJis.size()));
}

// A text inside the frame on a cleared ground, so that no line of the scale
// runs through its characters (a Shift-JIS byte is one column).
void placeInFrame(int row, int column, std::int16_t colour, std::string_view shiftJis) {
    const int right = columnLeft(column) + static_cast<int>(shiftJis.size()) * 8 - 1;
    fillBox(static_cast<std::int16_t>(columnLeft(column)), static_cast<std::int16_t>(rowTop(row)),
            static_cast<std::int16_t>(right), static_cast<std::int16_t>(rowTop(row) + 15), black);
    place(row, column, colour, shiftJis);
}

std::string testName(const std::string& test) {
    if (test == "sine") return std::string(trigonometricLabelText);
    if (test == "squareRoot") return std::string(squareRootLabelText);
    return utf8ToShiftJis(test, false);
}

std::string modeName(const std::string& mode) {
    if (mode == "software") return std::string(chartSoftwareModeText);
    if (mode.size() > pacedModeSuffix.size() && mode.ends_with(pacedModeSuffix))
        return modeName(mode.substr(0, mode.size() - pacedModeSuffix.size())) +
               utf8ToShiftJis(pacedModeSuffix, false);
    return utf8ToShiftJis(mode, false);
}

std::string timesText(double speedUp) {
    char digits[32];
    std::snprintf(digits, sizeof digits, speedUp < 10.0 ? "%.1f" : "%.0f", speedUp);
    return digits + std::string(chartTimesText);
}

std::string decadeText(int decade) { return "1" + std::string(static_cast<std::size_t>(decade), '0'); }

void drawHeadings() {
    fillBox(0, 0, 639, 399, black);
    // The title is the one text with a background: reversed.
    locate(1, 24);
    setColor(3, 6);
    writeText(titleText);
    place(1, 60, labelColour, nameLineText);
    fillBox(15, 25, 625, 55, headingBoxColour);
    drawBox(15, 25, 625, 55, frameColour, solid);
    place(3, 7, headingColour, chartHeadingText);
    place(3, 29, labelColour, chartReferenceText);
    place(24, 7, numberColour, chartLegendText);
}

// The labels of the decades over their ticks; a label that would touch the
// one before it is left out, the last one carries the unit as "100(秒)" does.
void drawAxis(int decades) {
    int usedUpTo = 0;
    for (int decade = 0; decade <= decades; ++decade) {
        const int x = decadeX(decade, decades);
        drawBox(static_cast<std::int16_t>(x), frameTop - 5, static_cast<std::int16_t>(x), frameTop, frameColour, solid);
        if (decade > 0 && decade < decades)
            drawBox(static_cast<std::int16_t>(x), frameTop + 1, static_cast<std::int16_t>(x), frameBottom, frameColour,
                    dashed);
        const bool last = decade == decades;
        const std::string text = decadeText(decade) + (last ? std::string(chartScaleUnitText) : "");
        const int digits = decade + 1;
        int column = x / 8 + 1 - (digits - 1) / 2;
        column = std::min(column, textColumns + 1 - static_cast<int>(text.size()));
        if (column <= usedUpTo + 1) continue;
        place(scaleRow, column, labelColour, text);
        usedUpTo = column + static_cast<int>(text.size()) - 1;
    }
    // With few decades, the 2x and 5x lines of each, as the result screen's finer lines.
    if (decades <= 3)
        for (int decade = 0; decade < decades; ++decade)
            for (const double factor : {2.0, 5.0}) {
                const auto x = static_cast<std::int16_t>(speedUpX(factor * std::pow(10.0, decade), decades));
                drawBox(x, frameTop + 1, x, frameBottom, fineLineColour, dashed);
            }
    drawBox(axisLeft, frameTop, axisRight, frameBottom, frameColour, solid);
}

void drawBar(int top, int bottom, int end, std::int16_t colour) {
    fillBox(axisLeft + 1, static_cast<std::int16_t>(top), static_cast<std::int16_t>(end),
            static_cast<std::int16_t>(bottom), colour);
}

// The speed-up's figure one cell after the bar's end where it fits there
// inside the frame; otherwise on the bar, in white, ending half a cell
// before the bar does (a bar that long has room for any figure).
void drawTimes(int row, int end, double speedUp) {
    const std::string text = timesText(speedUp);
    const int width = static_cast<int>(text.size()) * 8;
    const int after = end / 8 + 2;
    if (columnLeft(after) + width - 1 < axisRight) {
        placeInFrame(row, after, numberColour, text);
        return;
    }
    const int onBar = std::max(frameFirstColumn, (end - 3 - width) / 8 + 1);
    place(row, onBar, labelColour, text);
}

struct Machine {
    std::string label, mode;
    std::vector<const RunGroup*> tests;
};

std::vector<Machine> machinesOf(const std::vector<RunGroup>& groups) {
    std::vector<Machine> machines;
    for (const RunGroup& group : groups) {
        auto known = std::find_if(machines.begin(), machines.end(),
                                  [&](const Machine& m) { return m.label == group.label && m.mode == group.mode; });
        if (known == machines.end()) {
            machines.push_back(Machine{group.label, group.mode, {}});
            known = machines.end() - 1;
        }
        known->tests.push_back(&group);
    }
    return machines;
}

}  // namespace

ChartResult drawSpeedUpChart(const std::vector<RunGroup>& groups) {
    setScreenMode(88, 3, absent, absent, 1);
    setCursorVisible(0);
    clearScreen();

    ChartResult result;
    double largest = 1.0;
    for (const RunGroup& group : groups) largest = std::max(largest, group.speedUp);
    result.decades = chartDecades(largest);
    drawHeadings();
    drawAxis(result.decades);

    // The reference machine over two rows, its bar across them, as on the result screen.
    place(referenceRow, 2, numberColour, referenceMachineText);
    place(referenceRow + 1, 4, numberColour, referenceUnitText);
    drawBar(rowTop(referenceRow) + 6, rowTop(referenceRow) + 26, speedUpBarEnd(1.0, result.decades),
            referenceBarColour);

    const std::vector<Machine> machines = machinesOf(groups);
    result.machinesTotal = static_cast<int>(machines.size());
    // A blank row after the reference and between machines while they all fit so.
    int rowsNeeded = 0;
    for (const Machine& machine : machines) rowsNeeded += 2 + static_cast<int>(machine.tests.size());
    const int firstRow = referenceRow + 2;
    const bool spaced = firstRow + rowsNeeded - 1 <= lastChartRow;
    int row = firstRow + (spaced ? 1 : 0);
    for (const Machine& machine : machines) {
        if (row + static_cast<int>(machine.tests.size()) > lastChartRow) break;
        // The machine's heading over its bars, inside the frame.
        const std::string label = utf8ToShiftJis(machine.label, false);
        std::string heading(cut(label, 40));
        heading += "  ";
        heading += cut(modeName(machine.mode), frameColumns - static_cast<int>(heading.size()));
        placeInFrame(row, frameFirstColumn, numberColour, heading);
        ++row;
        for (const RunGroup* test : machine.tests) {
            place(row, 4, labelColour, testName(test->test));
            const int end = speedUpBarEnd(test->speedUp, result.decades);
            drawBar(rowTop(row) + 2, rowTop(row) + 13, end, test->speedUp >= 1.0 ? fasterBarColour : slowerBarColour);
            drawTimes(row, end, test->speedUp);
            ++row;
        }
        ++result.machinesShown;
        if (spaced) ++row;
    }
    return result;
}

}  // namespace tarvenox::reportCommand

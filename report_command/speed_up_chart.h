// SPDX-License-Identifier: MIT
#pragma once
// The speed-ups as a picture in the look of the result screen: the title,
// a heading box, a frame with a logarithmic axis (1x, 10x, 100x ...), the
// reference machine's bar at 1x and one bar per machine, mode and test.
// Drawn with the screen operations onto the screen model.
#include <vector>

#include "report_command/run_groups.h"

namespace tarvenox::reportCommand {

// Text rows of the frame's inside that hold the labels and bars.
constexpr int firstChartRow = 7;
constexpr int lastChartRow = 21;

struct ChartResult {
    int decades = 1;
    int machinesShown = 0;  // label and mode pairs drawn; the rest did not fit
    int machinesTotal = 0;
};

// Clears the screen model (mode 88) and draws the chart of the groups.
ChartResult drawSpeedUpChart(const std::vector<RunGroup>& groups);

}  // namespace tarvenox::reportCommand

// SPDX-License-Identifier: MIT
#include "report_command/chart_scale.h"

#include <algorithm>
#include <cmath>

namespace tarvenox::reportCommand {
namespace {

constexpr double pixelsOfAxis = axisRight - axisLeft;

}  // namespace

int chartDecades(double largestSpeedUp) {
    if (!(largestSpeedUp > 10.0)) return 1;
    // An exact power of ten ends on the axis's last line, not a decade short of it.
    return static_cast<int>(std::ceil(std::log10(largestSpeedUp) - 1e-9));
}

int decadeX(int decade, int decades) {
    return axisLeft + static_cast<int>(std::lround(pixelsOfAxis * decade / decades));
}

int speedUpX(double speedUp, int decades) {
    return axisLeft + static_cast<int>(std::lround(pixelsOfAxis * std::log10(speedUp) / decades));
}

int speedUpBarEnd(double speedUp, int decades) {
    if (!(speedUp > 1.0)) return shortestBarEnd;
    return std::clamp(speedUpX(speedUp, decades), shortestBarEnd, axisRight);
}

}  // namespace tarvenox::reportCommand

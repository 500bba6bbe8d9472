// SPDX-License-Identifier: MIT
#pragma once
// The runs grouped by machine label, mode and test, with their medians and
// the speed-up against the reference machine's 22 seconds a test.
#include <optional>
#include <string>
#include <vector>

#include "report_command/report_lines.h"

namespace tarvenox::reportCommand {

// The reference machine's time for either test.
constexpr double referenceSeconds = 22.0;

struct RunGroup {
    std::string label, mode, test;
    int runs = 0;
    double medianNanosecondsPerPass = 0;
    double spreadNanosecondsPerPass = 0;  // slowest run's ns per pass minus the fastest's
    double medianMilliseconds = 0;        // the whole timed span
    double speedUp = 0;                   // 22 s / medianMilliseconds
    // From the runs that carry the loop figure; absent when none does.
    std::optional<double> medianLoopMilliseconds;
    std::optional<double> loopSpeedUp;
};

// The middle value; of an even number, the mean of the two middle ones.
// values must not be empty.
double median(std::vector<double> values);

// One group per label, mode and test, in the order each first appears.
std::vector<RunGroup> groupRuns(const std::vector<ReportRun>& runs);

}  // namespace tarvenox::reportCommand

// SPDX-License-Identifier: MIT
#include "report_command/run_groups.h"

#include <algorithm>

namespace tarvenox::reportCommand {
namespace {

// The comparison is exact, so labels that differ only in case form two groups.
bool sameGroup(const ReportRun& run, const RunGroup& group) {
    return run.label == group.label && run.mode == group.mode && run.test == group.test;
}

// 22 s are 22000 ms, so a median of 2200 ms gives 10. takeRun lets no time of 0 through.
double speedUpOf(double milliseconds) { return referenceSeconds * 1000.0 / milliseconds; }

}  // namespace

// Sorts its own copy, so the caller's order stays. For 4, 1, 3, 2 middle is 2 and the result (2 +
// 3) / 2 = 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) / 2.0;
}

std::vector<RunGroup> groupRuns(const std::vector<ReportRun>& runs) {
    std::vector<RunGroup> groups;
    for (const ReportRun& run : runs) {
        // The first run of a group collects all its members in the inner loop, so later members
        // are passed over here.
        const bool known = std::any_of(groups.begin(), groups.end(), [&](const RunGroup& g) { return sameGroup(run, g); });
        if (known) continue;
        RunGroup group;
        group.label = run.label;
        group.mode = run.mode;
        group.test = run.test;
        std::vector<double> perPass, milliseconds, loopMilliseconds;
        for (const ReportRun& member : runs) {
            if (!sameGroup(member, group)) continue;
            // Divided run by run before the median, so runs with different pass counts can be
            // compared.
            perPass.push_back(static_cast<double>(member.nanoseconds) / static_cast<double>(member.passes));
            milliseconds.push_back(static_cast<double>(member.nanoseconds) / 1e6);
            if (member.loopNanoseconds) loopMilliseconds.push_back(static_cast<double>(*member.loopNanoseconds) / 1e6);
        }
        group.runs = static_cast<int>(perPass.size());
        group.medianNanosecondsPerPass = median(perPass);
        // perPass holds at least the run that opened the group, so both iterators can be read.
        const auto [fastest, slowest] = std::minmax_element(perPass.begin(), perPass.end());
        group.spreadNanosecondsPerPass = *slowest - *fastest;
        group.medianMilliseconds = median(milliseconds);
        group.speedUp = speedUpOf(group.medianMilliseconds);
        // median needs a value. The loop median may rest on fewer runs than group.runs says.
        if (!loopMilliseconds.empty()) {
            group.medianLoopMilliseconds = median(loopMilliseconds);
            group.loopSpeedUp = speedUpOf(*group.medianLoopMilliseconds);
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace tarvenox::reportCommand

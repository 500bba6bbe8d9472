// SPDX-License-Identifier: MIT
#pragma once
// The lines of result reports as tarvenox writes them (TARVENOX_REPORT): one
// JSON object a line. A line that cannot be used is named in a message and
// left out; nothing here ends the program.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvenox::reportCommand {

// After the mode of a paced run's line (TARVENOX_PACE): "x87 paced".
inline constexpr std::string_view pacedModeSuffix = " paced";

// One evaluated test of one run.
struct ReportRun {
    std::string label;  // the machine: --label, or the file's name
    std::string mode;   // "x87" or "software", with pacedModeSuffix for a paced line
    std::string test;   // "sine" or "squareRoot"
    std::int64_t passes = 0;
    std::int64_t nanoseconds = 0;                     // the whole timed span
    std::optional<std::int64_t> loopNanoseconds;      // the loop alone, in newer reports; paced: its work
};

// The runs of one report's text; every line left out adds a message
// "file:line: why" to messages. Blank lines are skipped without one.
std::vector<ReportRun> readReportText(std::string_view text, const std::string& fileName, const std::string& label,
                                      std::vector<std::string>& messages);

// The same for a file; false (with a message) when it cannot be read.
bool readReportFile(const std::string& path, const std::string& label, std::vector<ReportRun>& runs,
                    std::vector<std::string>& messages);

// The label of a file given without --label: its name without the folders.
std::string defaultLabel(const std::string& path);

}  // namespace tarvenox::reportCommand

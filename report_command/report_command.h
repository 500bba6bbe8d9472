// SPDX-License-Identifier: MIT
#pragma once
// tarvenox-report: reads result reports, prints the table of speed-ups and,
// with --png, writes the chart; --help or --version answers in their place.
// Never ends the process itself.
#include <string>
#include <vector>

namespace tarvenox::reportCommand {

struct CommandOutput {
    int exitCode = 0;    // 0 the table, the usage or the version; 1 a file or the PNG failed, or nothing to show; 2 usage error
    std::string output;  // for standard output
    std::string errors;  // for standard error, one message a line
};

// arguments without the command's own name.
CommandOutput runReportCommand(const std::vector<std::string>& arguments);

}  // namespace tarvenox::reportCommand

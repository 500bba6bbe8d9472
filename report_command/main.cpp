// SPDX-License-Identifier: MIT
// tarvenox-report: the speed-ups of result reports as a table (and a chart).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "report_command/report_command.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const tarvenox::reportCommand::CommandOutput result = tarvenox::reportCommand::runReportCommand(arguments);
    std::fputs(result.errors.c_str(), stderr);
    // A table, usage or version that did not reach its reader is a failure
    // (a full disk, a closed pipe), named once.
    errno = 0;
    const bool written = std::fputs(result.output.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written) {
        std::fprintf(stderr, "tarvenox-report: cannot write the output: %s\n",
                     errno != 0 ? std::strerror(errno) : "write error");
        return 1;
    }
    return result.exitCode;
}

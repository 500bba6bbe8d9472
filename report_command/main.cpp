// tarvenox-report: the speed-ups of result reports as a table (and a chart).
#include <cstdio>
#include <string>
#include <vector>

#include "report_command/report_command.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const tarvenox::reportcommand::CommandOutput result = tarvenox::reportcommand::runReportCommand(arguments);
    std::fputs(result.errors.c_str(), stderr);
    std::fputs(result.output.c_str(), stdout);
    return std::fflush(stdout) == 0 ? result.exitCode : 1;
}

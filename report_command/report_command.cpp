// SPDX-License-Identifier: MIT
#include "report_command/report_command.h"

#include <optional>

#include "platform/capture/capture.h"
#include "platform/screen/screen_model.h"
#include "report_command/report_lines.h"
#include "report_command/run_groups.h"
#include "report_command/speed_up_chart.h"
#include "report_command/table_text.h"

namespace tarvenox::reportCommand {
namespace {

// Turns the command's arguments into a speed-up table and, on request, a PNG chart. parse sorts
// the arguments into sources, a chart path, an answer and a problem; runReportCommand settles the
// answer and the problem before it opens a report, then reads, groups and formats the runs. Text
// and exit code are gathered in a CommandOutput for the caller to print. A usage error gives 2, a
// failed read or write gives 1.
constexpr const char* usageText =
    "usage: tarvenox-report [--png FILE] [--label NAME] REPORT [[--label NAME] REPORT ...]\n"
    "  REPORT       a file of report lines as TARVENOX_REPORT writes them\n"
    "  --label NAME the machine's name for the next REPORT (default: the file's name)\n"
    "  --png FILE   also draw the speed-ups as a 640x400 PNG\n"
    "  --help       this text\n"
    "  --version    the version\n";

enum class Answer { none, usage, version };

struct Source {
    std::string path, label;
};

struct Arguments {
    std::vector<Source> sources;
    std::optional<std::string> png;
    Answer answer = Answer::none;  // the first of --help and --version
    std::string problem;  // a usage error, or ""
};

// An option's value: "--name=value" or the next argument.
bool optionValue(const std::vector<std::string>& arguments, std::size_t& at, const std::string& name,
                 std::string& value, std::string& problem) {
    // True means that the argument was this option, even when its value is missing, so the caller
    // must look at problem as well. False leaves value, problem and at untouched for the next
    // test.
    const std::string& argument = arguments[at];
    if (argument.rfind(name + "=", 0) == 0) {
        value = argument.substr(name.size() + 1);
    } else if (argument == name) {
        if (at + 1 >= arguments.size()) {
            problem = name + " needs a value";
            return true;
        }
        // Moves the caller's index onto the value, so that parse's loop steps past it. The value
        // is taken as it stands: "--label --png" makes "--png" the label.
        value = arguments[++at];
    } else {
        return false;
    }
    if (value.empty() && problem.empty()) problem = name + " needs a value";
    return true;
}

Arguments parse(const std::vector<std::string>& arguments) {
    Arguments parsed;
    std::optional<std::string> label;
    bool optionsEnd = false;
    // Stops at the first problem but not at --help: "--help --bogus" still answers with the usage,
    // while "--bogus --help" is a usage error.
    for (std::size_t at = 0; at < arguments.size() && parsed.problem.empty(); ++at) {
        const std::string& argument = arguments[at];
        std::string value;
        if (!optionsEnd && argument == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && (argument == "--help" || argument == "-h")) {
            if (parsed.answer == Answer::none) parsed.answer = Answer::usage;
        } else if (!optionsEnd && argument == "--version") {
            if (parsed.answer == Answer::none) parsed.answer = Answer::version;
        } else if (!optionsEnd && optionValue(arguments, at, "--label", value, parsed.problem)) {
            label = value;
        } else if (!optionsEnd && optionValue(arguments, at, "--png", value, parsed.problem)) {
            parsed.png = value;
        } else if (!optionsEnd && argument.size() > 1 && argument[0] == '-') {
            // A lone "-" is too short for this test and counts as a REPORT, as does anything after
            // "--".
            parsed.problem = "unknown option " + argument;
        } else {
            // A label serves one REPORT only: "--label A x y" names x "A" and gives y its default
            // label.
            parsed.sources.push_back(Source{argument, label ? *label : defaultLabel(argument)});
            label.reset();
        }
    }
    // Catches a label still pending after the last REPORT, which would otherwise be dropped
    // silently.
    if (parsed.problem.empty() && label) parsed.problem = "--label without a REPORT after it";
    if (parsed.problem.empty() && parsed.sources.empty() && parsed.answer == Answer::none)
        parsed.problem = "no REPORT given";
    return parsed;
}

}  // namespace

CommandOutput runReportCommand(const std::vector<std::string>& arguments) {
    CommandOutput result;
    const Arguments parsed = parse(arguments);
    // Tested before the problem, so a request for help or the version succeeds even without a
    // REPORT.
    if (parsed.answer == Answer::usage) {
        result.output = usageText;
        return result;
    }
    if (parsed.answer == Answer::version) {
        result.output = std::string("tarvenox-report ") + TARVENOX_VERSION + "\n";
        return result;
    }
    if (!parsed.problem.empty()) {
        result.errors = "tarvenox-report: " + parsed.problem + "\n" + usageText;
        result.exitCode = 2;
        return result;
    }

    std::vector<ReportRun> runs;
    std::vector<std::string> messages;
    bool allRead = true;
    // The call stands left of &&, so the remaining files are still read after one has failed.
    for (const Source& source : parsed.sources) allRead = readReportFile(source.path, source.label, runs, messages) && allRead;
    for (const std::string& message : messages) result.errors += "tarvenox-report: " + message + "\n";
    // A failed file sets the exit code, but the table is still made from the runs that were read.
    if (!allRead) result.exitCode = 1;
    if (runs.empty()) {
        result.errors += "tarvenox-report: no report lines to show\n";
        result.exitCode = 1;
        return result;
    }

    const std::vector<RunGroup> groups = groupRuns(runs);
    result.output = tableText(groups);
    if (parsed.png) {
        // The PNG below is written from screenModel(), so the chart must be drawn first; the
        // returned result serves only for its counts.
        const ChartResult chart = drawSpeedUpChart(groups);
        if (chart.machinesShown < chart.machinesTotal)
            result.errors += "tarvenox-report: the chart has room for " + std::to_string(chart.machinesShown) + " of " +
                             std::to_string(chart.machinesTotal) + " machines and modes; the rest are in the table only\n";
        // A chart that cannot be written leaves the finished table in the output and changes only
        // the errors and the exit code.
        if (!writeFramePng(screenModel(), *parsed.png)) {
            result.errors += "tarvenox-report: cannot write the PNG " + *parsed.png + "\n";
            result.exitCode = 1;
        }
    }
    return result;
}

}  // namespace tarvenox::reportCommand

// SPDX-License-Identifier: MIT
#include "report_command/report_lines.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvenox::reportCommand {
namespace {

using nlohmann::json;

// Why the object is no run, or "" when it is one (and run is filled in).
std::string takeRun(const json& line, ReportRun& run) {
    // A line can be valid JSON and still be an array or a bare number, which is refused here. Each
    // check returns at the first problem, so a line gets one reason even when several fields are
    // wrong.
    if (!line.is_object()) return "not a JSON object";
    for (const char* name : {"mode", "test"}) {
        const auto field = line.find(name);
        if (field == line.end()) return std::string("missing field \"") + name + "\"";
        if (!field->is_string() || field->get_ref<const std::string&>().empty())
            return std::string("field \"") + name + "\" is not a name";
    }
    for (const char* name : {"passes", "nanoseconds"}) {
        const auto field = line.find(name);
        if (field == line.end()) return std::string("missing field \"") + name + "\"";
        // is_number_integer turns away fractions, even 5.0. Zero is refused because groupRuns
        // divides by passes and a time of 0 would end up as the divisor of the speed-up.
        if (!field->is_number_integer() || field->get<std::int64_t>() <= 0)
            return std::string("field \"") + name + "\" is not a whole number above 0";
    }
    // Reached only when all four required fields have passed, so a refused line leaves run
    // untouched.
    run.mode = line["mode"].get<std::string>();
    run.test = line["test"].get<std::string>();
    run.passes = line["passes"].get<std::int64_t>();
    run.nanoseconds = line["nanoseconds"].get<std::int64_t>();
    // Older reports have no loop figure; a broken one only loses the loop column.
    // A paced line's spans hold its sleeps: it is a group of its own, and its
    // loop figure is the real work (the loop without the sleeps).
    const auto pacedField = line.find("paced");
    const bool paced = pacedField != line.end() && pacedField->is_boolean() && pacedField->get<bool>();
    if (paced) run.mode += pacedModeSuffix;
    // A paced line without workNanoseconds gets no loop figure, even when it carries
    // loopNanoseconds.
    const auto loop = line.find(paced ? "workNanoseconds" : "loopNanoseconds");
    if (loop != line.end() && loop->is_number_integer() && loop->get<std::int64_t>() > 0)
        run.loopNanoseconds = loop->get<std::int64_t>();
    return "";
}

}  // namespace

std::vector<ReportRun> readReportText(std::string_view text, const std::string& fileName, const std::string& label,
                                      std::vector<std::string>& messages) {
    std::vector<ReportRun> runs;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // Counted before the blank-line test, so the number in a message matches the line in the
        // file.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line end gives npos; npos + 1 would wrap to 0, remove nothing and
        // loop forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // The \r makes the empty lines of a file with CRLF line ends count as blank.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;

        std::string why;
        ReportRun run;
        run.label = label;
        // No exceptions: a line that is no JSON is discarded by the parser.
        const json parsed = json::parse(line, nullptr, false);
        if (parsed.is_discarded())
            why = "not valid JSON";
        else
            why = takeRun(parsed, run);
        if (why.empty())
            runs.push_back(std::move(run));
        else
            messages.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + why + "; line skipped");
    }
    return runs;
}

bool readReportFile(const std::string& path, const std::string& label, std::vector<ReportRun>& runs,
                    std::vector<std::string>& messages) {
    // With an error code is_directory does not throw; a path that does not exist gives false and
    // is reported by the open below.
    std::error_code ignored;
    // Tested first because on Linux a folder can be opened for reading and fails only at the read.
    if (std::filesystem::is_directory(path, ignored)) {
        messages.push_back(path + ": is a folder, not a report file");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        messages.push_back(path + ": cannot read it: " + std::strerror(errno));
        return false;
    }
    std::ostringstream text;
    // An empty file sets the fail state of text, not of in, so it goes on to the message about no
    // usable lines.
    text << in.rdbuf();
    if (in.bad()) {
        messages.push_back(path + ": cannot read it");
        return false;
    }
    // readReportText works on a view of this string, so it has to stay alive during the call.
    const std::string whole = text.str();
    std::vector<ReportRun> read = readReportText(whole, path, label, messages);
    // Only a message: a file that was read but held no run still returns true.
    if (read.empty()) messages.push_back(path + ": no usable report lines");
    runs.insert(runs.end(), read.begin(), read.end());
    return true;
}

std::string defaultLabel(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // "out/a.json" gives "a.json"; the extension stays.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace tarvenox::reportCommand

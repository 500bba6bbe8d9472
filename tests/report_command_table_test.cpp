// SPDX-License-Identifier: MIT
// tarvenox-report's table: report lines read, bad ones named by file and line
// and skipped, runs grouped by label, mode and test, medians and speed-ups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "report_command/report_command.h"
#include "report_command/run_groups.h"

namespace {

using tarvenox::reportCommand::runReportCommand;

// A report line as tarvenox writes it, with the figures that matter here.
std::string line(const char* mode, const char* test, long long nanoseconds, std::optional<long long> loop = {},
                 long long passes = 1000) {
    // The fragments are joined by hand and nothing is escaped, so mode and test must not contain
    // quotes or backslashes. elapsedSeconds stays 0 while the expected rows show real times: those
    // follow from nanoseconds, as 2'000'000 over 1000 passes gives 2000.0 ns a pass and 2.000 ms.
    std::string text = std::string("{\"time\":\"2026-12-20T10:00:00.00\",\"mode\":\"") + mode +
                       "\",\"unitClass\":3,\"test\":\"" + test + "\",\"elapsedSeconds\":0,\"passes\":" +
                       std::to_string(passes) + ",\"nanoseconds\":" + std::to_string(nanoseconds);
    // Without a loop time the field is absent, not zero, and the expected rows then end in "-" "-"
    // in place of the loop's time and speed-up.
    if (loop) text += ",\"loopNanoseconds\":" + std::to_string(*loop);
    return text + "}\n";
}

// The same line marked as paced, with the loop's work without its sleeps.
std::string paced(std::string text, long long workNanoseconds) {
    // The text must end in "}\n", as line() leaves it: size() - 2 is then the closing brace, and
    // the new fields land just before it, inside the object. In the pacedApart case the work times
    // 2'000'000 and 4'000'000 have the median 3.000 ms, so 22 s / 3 ms gives the expected 7333.3x;
    // the loopNanoseconds of 21'999'000'000 do not show in that row.
    text.insert(text.size() - 2, ",\"paced\":true,\"paceSeconds\":22,\"workNanoseconds\":" +
                                     std::to_string(workNanoseconds));
    return text;
}

// One input of a table case, written to a temporary folder under its name. Without a label, the
// file's name is what the rows are expected to show in the label column.
struct ReportFile {
    std::string name;
    std::string label;  // "" : none given
    std::string text;
};

// One run of the report command: the files it gets, in order, and what must come back. The name
// becomes part of the test's name, so it may hold only characters that GoogleTest accepts there.
struct TableCase {
    const char* name;
    std::vector<ReportFile> files;
    // Split at white space, so a mode of two words such as "x87 paced" takes two entries. After
    // label, mode and test come the runs, the median and spread in ns a pass, the median in ms
    // with its speed-up, then the same pair for the loop: 2'000'000 ns with a loop of 1'000'000
    // gives 2.000, 11000.0x, 1.000, 22000.0x.
    std::vector<std::vector<std::string>> rows;  // the table's data rows, as words
    // Parts of the expected text, not whole lines. An empty list is a check too: standard error
    // must then be empty.
    std::vector<std::string> messages;           // each on standard error
    int exitCode;
};

// The words of the rows after the header, up to the blank line before the notes.
std::vector<std::vector<std::string>> dataRows(const std::string& table) {
    // Stays empty when no header line turns up, which is what the onlyAnEmptyFile case compares
    // with.
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(table);
    std::string text;
    bool inRows = false;
    while (std::getline(in, text)) {
        // The header is known only by starting with "label", so no file name or label in the cases
        // may start that way: its row would be taken for a header and dropped.
        if (text.rfind("label", 0) == 0) {
            inRows = true;
            continue;
        }
        if (!inRows) continue;
        // The notes after the blank line would otherwise be split into words and counted as rows.
        if (text.empty()) break;
        std::istringstream words(text);
        std::vector<std::string> row;
        // Reading word by word drops the padding, so the cases do not depend on the column widths.
        // A label with a space in it would come apart into several words.
        for (std::string word; words >> word;) row.push_back(word);
        rows.push_back(row);
    }
    return rows;
}

class Table : public ::testing::TestWithParam<TableCase> {};

TEST_P(Table, PrintsTheGroupsAndNamesTheBadLines) {
    const TableCase& c = GetParam();
    e2e::TempFolder folder;
    std::vector<std::string> arguments;
    for (const ReportFile& file : c.files) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the command reads it.
        std::ofstream(folder.file(file.name), std::ios::binary) << file.text;
        // The option goes directly before its own file. A file without a label gets no option at
        // all, rather than an empty one.
        if (!file.label.empty()) arguments.insert(arguments.end(), {"--label", file.label});
        arguments.push_back(folder.file(file.name));
    }
    // Called inside the test process: the table and the messages come back as strings, with no
    // shell or redirection between.
    const auto result = runReportCommand(arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
    EXPECT_EQ(dataRows(result.output), c.rows) << result.output;
    // Searching for a part lets the temporary folder's path stand before a name such as
    // "m.json:2:", as that path differs from run to run.
    for (const std::string& message : c.messages)
        EXPECT_NE(result.errors.find(message), std::string::npos) << "wanted: " << message << "\ngot:\n" << result.errors;
    if (c.messages.empty()) {
        EXPECT_EQ(result.errors, "");
    }
}

// 22 s in 2 ms is 11000x; 1000 passes make ns/pass the span's microseconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, Table,
    ::testing::Values(
        TableCase{"good",
                  {{"a.json", "", line("x87", "sine", 2'000'000, 1'000'000) + line("x87", "squareRoot", 1'234'567)}},
                  {{"a.json", "x87", "sine", "1", "2000.0", "0.0", "2.000", "11000.0x", "1.000", "22000.0x"},
                   {"a.json", "x87", "squareRoot", "1", "1234.6", "0.0", "1.235", "17820.0x", "-", "-"}},
                  {},
                  0},
        TableCase{"missingFields",
                  {{"m.json", "",
                    line("x87", "sine", 2'000'000) + "{\"mode\":\"x87\",\"test\":\"sine\",\"passes\":1000}\n" +
                        "{\"test\":\"sine\",\"passes\":1000,\"nanoseconds\":5}\n" +
                        "{\"mode\":\"x87\",\"test\":\"sine\",\"passes\":0,\"nanoseconds\":5}\n"}},
                  {{"m.json", "x87", "sine", "1", "2000.0", "0.0", "2.000", "11000.0x", "-", "-"}},
                  {"m.json:2: missing field \"nanoseconds\"; line skipped",
                   "m.json:3: missing field \"mode\"; line skipped",
                   "m.json:4: field \"passes\" is not a whole number above 0; line skipped"},
                  0},
        TableCase{"badJson",
                  {{"b.json", "",
                    "{not json\n\n" + line("software", "sine", 4'000'000) + "[1,2]\n" +
                        "{\"mode\":\"x87\",\"test\":\"sine\",\"passes\":1000,\"nano"}},
                  {{"b.json", "software", "sine", "1", "4000.0", "0.0", "4.000", "5500.0x", "-", "-"}},
                  {"b.json:1: not valid JSON; line skipped", "b.json:4: not a JSON object; line skipped",
                   "b.json:5: not valid JSON; line skipped"},
                  0},
        TableCase{"onlyAnEmptyFile",
                  {{"empty.json", "", ""}},
                  {},
                  {"empty.json: no usable report lines", "no report lines to show"},
                  1},
        TableCase{"anEmptyFileBesideAGoodOne",
                  {{"empty.json", "", ""}, {"g.json", "", line("x87", "sine", 2'000'000)}},
                  {{"g.json", "x87", "sine", "1", "2000.0", "0.0", "2.000", "11000.0x", "-", "-"}},
                  {"empty.json: no usable report lines"},
                  0},
        // Medians: of three runs the middle one, of two the mean; the spread is
        // the slowest minus the fastest; labels keep the order they come in.
        TableCase{"severalLabels",
                  {{"one.json", "laptop",
                    line("x87", "sine", 4'000'000, 3'000'000) + line("x87", "sine", 1'000'000, 500'000) +
                        line("x87", "sine", 2'000'000, 1'000'000)},
                   {"two.json", "server", line("x87", "sine", 1'000'000) + line("x87", "sine", 2'000'000)},
                   {"three.json", "laptop", line("software", "sine", 8'000'000, 4'000'000)}},
                  {{"laptop", "x87", "sine", "3", "2000.0", "3000.0", "2.000", "11000.0x", "1.000", "22000.0x"},
                   {"server", "x87", "sine", "2", "1500.0", "1000.0", "1.500", "14666.7x", "-", "-"},
                   {"laptop", "software", "sine", "1", "8000.0", "0.0", "8.000", "2750.0x", "4.000", "5500.0x"}},
                  {},
                  0},
        // A paced line is a group of its own beside the measured one, its loop
        // figure the work without the sleeps; "paced": false is a measured line.
        TableCase{"pacedApart",
                  {{"p.json", "",
                    paced(line("x87", "sine", 22'000'000'000, 21'999'000'000), 2'000'000) +
                        line("x87", "sine", 2'000'000, 1'000'000) +
                        paced(line("x87", "sine", 22'000'000'000, 21'999'000'000), 4'000'000) +
                        "{\"paced\":false," + line("x87", "sine", 4'000'000, 2'000'000).substr(1)}},
                  {{"p.json", "x87", "paced", "sine", "2", "22000000.0", "0.0", "22000.000", "1.0x", "3.000",
                    "7333.3x"},
                   {"p.json", "x87", "sine", "2", "3000.0", "2000.0", "3.000", "7333.3x", "1.500", "14666.7x"}},
                  {},
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

// These notes come after the blank line where dataRows stops, so the table cases never look at
// them; here the whole output is searched.
TEST(TableNotes, StateTheRoundingAndWhatTheTimesCover) {
    e2e::TempFolder folder;
    std::ofstream(folder.file("r.json")) << line("x87", "sine", 2'000'000);
    const std::string table = runReportCommand({folder.file("r.json")}).output;
    for (const char* note : {"medians over the runs", "the mean", "rounded to the nearest 0.1 ns",
                             "headings, graph and loop", "the timed loop alone", "22 s a test = 1x"})
        EXPECT_NE(table.find(note), std::string::npos) << note << "\n" << table;
}

// The inputs are out of order on purpose: {9, 1, 5} has 1 in the middle place but 5 as its median,
// and {4, 1, 9, 2} sorts to 1, 2, 4, 9, whose middle pair gives (2 + 4) / 2 = 3.
TEST(Median, MiddleOrMeanOfTheTwoMiddleOnes) {
    using tarvenox::reportCommand::median;
    EXPECT_DOUBLE_EQ(median({5}), 5);
    EXPECT_DOUBLE_EQ(median({9, 1, 5}), 5);
    EXPECT_DOUBLE_EQ(median({4, 1, 9, 2}), 3);
}

// Shared by two tests that read message differently: for mistakes it may stand anywhere in the
// errors, for --help and --version it must open the output.
struct UsageCase {
    std::vector<std::string> arguments;
    const char* message;
};

// Code 2 is for a command line that cannot be understood, and the usage follows the message; a
// file that cannot be read ends with 1 instead.
TEST(Usage, MistakesAreNamedWithExitCode2) {
    const UsageCase cases[] = {
        {{}, "no REPORT given"},
        {{"--label", "a"}, "--label without a REPORT"},
        {{"--png"}, "--png needs a value"},
        {{"--colour", "r.json"}, "unknown option --colour"},
    };
    for (const UsageCase& c : cases) {
        const auto result = runReportCommand(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        EXPECT_NE(result.errors.find("usage:"), std::string::npos);
    }
}

// --help and --version answer on standard output, in place of anything else
// on the command line; the first of the two wins.
TEST(Usage, HelpAndVersionAnswerOnStandardOutput) {
    // In the fourth case --png lacks its value, which alone would be a mistake with code 2, and
    // r.json is never created by this test; --version must still answer with 0.
    const UsageCase cases[] = {
        {{"--help"}, "usage: tarvenox-report "},
        {{"-h"}, "usage: tarvenox-report "},
        {{"--version"}, "tarvenox-report 1.50\n"},
        {{"r.json", "--version", "--png"}, "tarvenox-report 1.50\n"},
        {{"--version", "--help"}, "tarvenox-report 1.50\n"},
        {{"--help", "--version"}, "usage: tarvenox-report "},
    };
    for (const UsageCase& c : cases) {
        const auto result = runReportCommand(c.arguments);
        // front() needs at least one argument, so a case with an empty list, as the mistakes above
        // have, cannot be added here.
        SCOPED_TRACE(c.arguments.front());
        EXPECT_EQ(result.exitCode, 0);
        // rfind with position 0 can match only at the very start, so this asks for a prefix.
        EXPECT_EQ(result.output.rfind(c.message, 0), 0u) << result.output;
        EXPECT_EQ(result.errors, "");
    }
    const std::string usage = runReportCommand({"--help"}).output;
    for (const char* option : {"--png", "--label", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // After "--" it is a file's name.
    const auto named = runReportCommand({"--", "--version"});
    // Code 1 rather than 2 shows that the name got past the option parsing and failed only as a
    // file.
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_NE(named.errors.find("--version: cannot read it"), std::string::npos) << named.errors;
}

// The command itself: an answer or a table that cannot be written (a full
// disk) ends it with 1 and is named; a written one with the answer's code.
TEST(Usage, OutputThatCannotBeWrittenEndsWith1) {
    // /dev/full opens normally but fails every write with "no space left", so the error appears
    // only when the output is written or flushed.
    e2e::TempFolder folder;
    std::ofstream(folder.file("r.json")) << line("x87", "sine", 2'000'000);
    struct Case {
        std::string arguments, to;
        int exitCode;
    } const cases[] = {
        {"--version", "/dev/null", 0},
        {"--version", "/dev/full", 1},
        {"--help", "/dev/full", 1},
        {folder.file("r.json"), "/dev/null", 0},
        {folder.file("r.json"), "/dev/full", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments + " > " + c.to);
        const std::string errors = folder.file("errors");
        // The real program is run because runReportCommand only returns its text; writing it out
        // happens beyond that call. The arguments and the errors path reach the shell unquoted, so
        // the temporary folder's path must hold no spaces. Each round's 2> empties the errors file
        // first.
        const int status = std::system((std::string(TARVENOX_REPORT_BINARY) + " " + c.arguments + " >" + c.to +
                                        " 2>" + errors).c_str());
        // WEXITSTATUS means something only after a normal exit, hence the ASSERT before it.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        const std::string said = e2e::readFile(errors);
        if (c.exitCode == 1)
            EXPECT_EQ(said, "tarvenox-report: cannot write the output: No space left on device\n");
        else
            EXPECT_EQ(said, "");
    }
}

TEST(Usage, AFileThatCannotBeReadIsNamedAndTheOthersStillCount) {
    e2e::TempFolder folder;
    std::ofstream(folder.file("r.json")) << line("x87", "sine", 2'000'000);
    // The missing file comes first, so the row counted below proves that reading went on after the
    // failure. The exit code is still 1 although a table was printed.
    const auto result = runReportCommand({folder.file("missing.json"), folder.file("r.json")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find(folder.file("missing.json") + ": cannot read it"), std::string::npos)
        << result.errors;
    EXPECT_EQ(dataRows(result.output).size(), 1u);
    // A folder exists but holds no lines to read, and it gets a message of its own instead of
    // "cannot read it".
    const auto folderGiven = runReportCommand({folder.path(), folder.file("r.json")});
    EXPECT_EQ(folderGiven.exitCode, 1);
    EXPECT_NE(folderGiven.errors.find(folder.path() + ": is a folder"), std::string::npos) << folderGiven.errors;
}

}  // namespace

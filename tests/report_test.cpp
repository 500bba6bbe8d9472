// SPDX-License-Identifier: MIT
// The result report: one JSON line per evaluated test, appended, with the
// figures the screen shows; a file that cannot be written is named once on
// standard error and the run goes on.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "support/capture_reader.h"
#include "support/child_process.h"
#include "platform/report/result_report.h"

namespace {

// Each line is parsed by itself, and parse throws on bad JSON, so a blank, broken or half-written
// line fails the calling test.
std::vector<nlohmann::json> reportLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(e2e::readFile(path));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// The shown number as it stands in its field of the row: printNumber's sign
// column, the digits and blanks, cut where the next item overwrites it.
std::string field(const nlohmann::json& shown, std::size_t width) {
    // A number without a minus gets a blank in the sign column, then trailing blanks fill the
    // field before the cut. "30" at width 5 becomes " 30  ", and "-27" at width 4 becomes "-27 ".
    // The text must not be empty, since front() reads its first character.
    const std::string text = shown.get<std::string>();
    const std::string printed = (text.front() == '-' ? text : " " + text) + "      ";
    return printed.substr(0, width);
}

// The name serves twice: as the mode expected in the report and as the suffix of the test's name,
// so it may hold only letters, digits and underscores.
struct Mode {
    const char* name;
    std::vector<std::string> environment;
};

class ReportRun : public ::testing::TestWithParam<Mode> {};

TEST_P(ReportRun, OneLinePerTestWithTheShownFigures) {
    e2e::TempFolder folder;
    std::vector<std::string> environment = GetParam().environment;
    environment.push_back("TARVENOX_DISPLAY=none");
    environment.push_back("TARVENOX_CAPTURE=" + folder.file("captures"));
    environment.push_back("TARVENOX_REPORT=" + folder.file("report.json"));
    // Return runs both tests and Escape quits, all in one process, so the report and the captures
    // describe the same measurement.
    const e2e::Ended finished = e2e::run(environment, "\r\033");
    ASSERT_EQ(finished.exitCode, 0) << finished.errors;

    const auto lines = reportLines(folder.file("report.json"));
    // This has to stop the test on failure, because the loop below indexes both lines.
    ASSERT_EQ(lines.size(), 2u);
    // Captures are numbered from 0001, the main screen; the second shows the results.
    const std::string resultScreen = folder.file("captures/0002.json");
    const std::string dump = e2e::readFile(resultScreen);
    ASSERT_FALSE(dump.empty());

    const char* tests[] = {"sine", "squareRoot"};
    for (int i = 0; i < 2; ++i) {
        const nlohmann::json& line = lines[i];
        EXPECT_EQ(line["test"], tests[i]);
        EXPECT_EQ(line["mode"], GetParam().name);
        EXPECT_EQ(line["unitClass"], std::string(GetParam().name) == "x87" ? 3 : 0);
        EXPECT_EQ(line["passes"], 15001);
        EXPECT_GT(line["nanoseconds"].get<long long>(), 0);
        EXPECT_GT(line["nanosecondsPerPass"].get<double>(), 0.0);
        // The loop alone is a part of the timed span.
        EXPECT_GT(line["loopNanoseconds"].get<long long>(), 0);
        // Equality is allowed, as the loop lies within the span and can at most fill it.
        EXPECT_LE(line["loopNanoseconds"].get<long long>(), line["nanoseconds"].get<long long>());
        // The margin is what is left of 22 seconds and turns negative for a slower run: 30 s leave
        // -8. The tolerance covers the rounding of the two figures.
        EXPECT_NEAR(line["elapsedSeconds"].get<double>() + line["marginSeconds"].get<double>(), 22.0, 1e-3);
        // The shown values stand in the test's row of the result screen.
        const std::string row = nlohmann::json::parse(dump)["text"][i == 0 ? 5 : 7].get<std::string>();
        const std::string second = "\u79D2";
        EXPECT_NE(row.find(field(line["shown"]["elapsedSeconds"], 5) + second), std::string::npos) << row;
        // Each number is searched for together with the text that follows it on the screen, so a
        // figure that stands in the wrong field does not match.
        EXPECT_NE(row.find(field(line["shown"]["shownPercent"], 4) + "% ("), std::string::npos) << row;
        EXPECT_NE(row.find(field(line["shown"]["marginSeconds"], 5) + line["closingText"].get<std::string>()),
                  std::string::npos)
            << row;
    }
}

// NO87 holds a single blank here, and the software unit is still expected: the variable counts
// even with no visible value.
INSTANTIATE_TEST_SUITE_P(BothUnits, ReportRun,
                         ::testing::Values(Mode{"x87", {}}, Mode{"software", {"NO87= "}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Report, AppendsToAnExistingFile) {
    e2e::TempFolder folder;
    const std::string path = folder.file("report.json");
    {
        // The inner block closes the stream, so the earlier line is on disk before the program
        // opens the file.
        std::ofstream existing(path);
        existing << "{\"earlier\":true}\n";
    }
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(e2e::run({"TARVENOX_DISPLAY=none", "TARVENOX_REPORT=" + path}, "\r\033").exitCode, 0);
    const auto lines = reportLines(path);
    // One earlier line and two runs of two tests make five. Index 3 is therefore the first line of
    // the second run, a sine again.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0]["earlier"].get<bool>());
    EXPECT_EQ(lines[3]["test"], "sine");
}

TEST(Report, AnUnwritablePathIsNamedOnceAndTheRunGoesOn) {
    e2e::TempFolder folder;
    // The folder "missing" is never created, so the report file cannot be opened.
    const std::string path = folder.file("missing/report.json");
    const e2e::Ended finished =
        e2e::run({"TARVENOX_DISPLAY=none", "TARVENOX_REPORT=" + path, "TARVENOX_CAPTURE=" + folder.file("c")},
                 "\r\033");
    EXPECT_EQ(finished.exitCode, 0);
    // Two tests are evaluated in this run, so a message for each failed write would give two
    // lines.
    EXPECT_EQ(std::count(finished.errors.begin(), finished.errors.end(), '\n'), 1) << finished.errors;
    EXPECT_NE(finished.errors.find(path), std::string::npos) << finished.errors;
    EXPECT_TRUE(folder.has("c/0003.json"));  // main, result screen, cleared: the run went on
}

// Built by hand without a run, so the exact text can be checked. The figures agree with one
// another: 22 - 30 = -8, and -8 / 30 is about -27 percent.
TEST(Report, LineNamesTheCaseAndItsText) {
    tarvenox::TestReport report;
    report.test = tarvenox::TestKind::squareRoot;
    report.elapsedSeconds = tarvenox::singleFromFloat(30.0f);
    report.shownPercent = tarvenox::singleFromFloat(-27.0f);
    report.marginSeconds = tarvenox::singleFromFloat(-8.0f);
    report.resultCase = tarvenox::ResultCase::slower;
    report.passes = 15001;
    // 30002 ns over 15001 passes give exactly 2.0 a pass. The loop time would give 1.0, so the
    // check below also shows which of the two is divided.
    report.spanNanoseconds = 30002;
    report.loopNanoseconds = 15001;
    // ordered_json keeps the fields as they stand in the line; plain nlohmann::json sorts its keys
    // by name, and the order check at the end would then fail.
    const auto line = nlohmann::ordered_json::parse(tarvenox::reportLine(report, "2026-12-20T10:00:00.00"));
    EXPECT_EQ(line["result"], "slower");
    EXPECT_EQ(line["closingText"], "\u79D2 ) low");
    // The shown values are strings without the sign column or padding; field() above adds those to
    // match the screen.
    EXPECT_EQ(line["shown"]["shownPercent"], "-27");
    EXPECT_EQ(line["shown"]["elapsedSeconds"], "30");
    EXPECT_DOUBLE_EQ(line["nanosecondsPerPass"].get<double>(), 2.0);
    EXPECT_EQ(line["loopNanoseconds"], 15001);
    // Readers of older lines find every earlier field in its place; new ones come last.
    std::vector<std::string> keys;
    for (const auto& item : line.items()) keys.push_back(item.key());
    const std::vector<std::string> expected = {"time",   "mode",       "unitClass",   "test",   "elapsedSeconds",
                                               "shownPercent", "marginSeconds", "shown", "result", "closingText",
                                               "passes", "nanoseconds", "nanosecondsPerPass", "loopNanoseconds"};
    // Comparing the full list fixes names, order and number, so a new report field has to be added
    // at the end of the expected list as well.
    EXPECT_EQ(keys, expected);
}

}  // namespace

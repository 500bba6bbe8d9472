// SPDX-License-Identifier: MIT
// tarvenox-report on the reports of real runs of both units: both units'
// rows, each with its twelve runs, and speed-ups that are 22 s over the
// medians the row prints. Which unit is faster is left to the benchmarks:
// the software unit's sine pass is within a fifth of the x87's, and a busy
// machine turns that order round. Runs alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/capture_reader.h"
#include "support/child_process.h"

namespace {

// Three measurement runs in one process: Return runs, Return goes back, ...
const std::string threeRuns = "\r\r\r\r\r\033";

struct Row {
    int runs = 0;
    double testMs = 0, speedUp = 0, loopMs = 0, loopSpeedUp = 0;
};

std::string commandOutput(const std::string& command) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
    return output;
}

// label/test -> the row's figures, from the words of the table's rows.
std::map<std::string, Row> rowsOf(const std::string& table) {
    std::map<std::string, Row> rows;
    std::istringstream in(table);
    for (std::string text; std::getline(in, text);) {
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.size() != 10 || w[0] == "label") continue;
        rows[w[0] + "/" + w[2]] = Row{std::stoi(w[3]), std::stod(w[6]), std::stod(w[7]), std::stod(w[8]), std::stod(w[9])};
    }
    return rows;
}

// 22 s over milliseconds printed to 0.001, the speed-up printed to 0.1.
void expectSpeedUpOf(double milliseconds, double speedUp, const std::string& table) {
    EXPECT_GE(speedUp, 22000.0 / (milliseconds + 0.0005) - 0.05) << table;
    EXPECT_LE(speedUp, 22000.0 / (milliseconds - 0.0005) + 0.05) << table;
}

TEST(ReportCommandUnits, BothUnitsRowsWithTheirSpeedUps) {
    e2e::TempFolder folder;
    const std::string x87 = folder.file("x87.json"), software = folder.file("software.json");
    for (int turn = 0; turn < 4; ++turn) {
        ASSERT_EQ(e2e::run({"TARVENOX_DISPLAY=none", "TARVENOX_REPORT=" + x87}, threeRuns).exitCode, 0);
        ASSERT_EQ(e2e::run({"TARVENOX_DISPLAY=none", "NO87=1", "TARVENOX_REPORT=" + software}, threeRuns).exitCode, 0);
    }
    const std::string table = commandOutput(std::string(TARVENOX_REPORT_BINARY) + " --png " +
                                            folder.file("chart.png") + " --label x87 " + x87 +
                                            " --label software " + software + " 2>&1");
    const auto rows = rowsOf(table);
    ASSERT_EQ(rows.size(), 4u) << table;
    for (const char* test : {"sine", "squareRoot"}) {
        const Row& native = rows.at(std::string("x87/") + test);
        const Row& soft = rows.at(std::string("software/") + test);
        EXPECT_EQ(native.runs, 12);
        EXPECT_EQ(soft.runs, 12);
        // Far under 22 s a test on any machine that runs the suite.
        EXPECT_GT(soft.speedUp, 1.0) << table;
        EXPECT_GT(native.speedUp, 1.0) << table;
        for (const Row* row : {&native, &soft}) {
            expectSpeedUpOf(row->testMs, row->speedUp, table);
            expectSpeedUpOf(row->loopMs, row->loopSpeedUp, table);
        }
    }
    // The chart: the result screen's size, the reference bar yellow at 1x.
    const e2e::Frame chart = e2e::readFrame(folder, "chart");
    ASSERT_TRUE(chart.ok());
    EXPECT_EQ(chart.width, 640);
    EXPECT_EQ(chart.height, 400);
    EXPECT_EQ(chart.at(102, 110), 0xFFFF00u);
}

}  // namespace

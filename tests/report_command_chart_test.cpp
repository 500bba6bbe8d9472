// SPDX-License-Identifier: MIT
// tarvenox-report's chart: drawn into the screen model with the display
// operations; its text read back through the capture's JSON, its bars from
// the graphics page.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/capture/capture_json.h"
#include "platform/screen/screen_model.h"
#include "report_command/chart_scale.h"
#include "report_command/speed_up_chart.h"

namespace {

using namespace tarvenox;
using namespace tarvenox::reportCommand;

constexpr int fasterBar = 2, slowerBar = 5, referenceBar = 14;

RunGroup group(const std::string& label, const std::string& mode, const std::string& test, double speedUp) {
    RunGroup g;
    g.label = label;
    g.mode = mode;
    g.test = test;
    g.runs = 1;
    g.speedUp = speedUp;
    return g;
}

std::vector<std::string> chartText() {
    const auto dump = nlohmann::json::parse(captureJson(screenModel()));
    return dump["text"].get<std::vector<std::string>>();
}

// The row (1..25) whose text holds the words, or 0.
int rowWith(const std::vector<std::string>& text, const std::string& words, int from = 1) {
    for (int row = from; row <= 25; ++row)
        if (text[row - 1].find(words) != std::string::npos) return row;
    return 0;
}

// The last x of the bar in the middle of a text row, or 0 when none is there.
int barEnd(int row, int colour) {
    const int y = (row - 1) * 16 + 7;
    int end = 0;
    for (int x = 101; x < screenWidth && screenModel().pages[0][y * screenWidth + x] == colour; ++x) end = x;
    return end;
}

class Chart : public ::testing::Test {
protected:
    void SetUp() override { resetScreenModel(); }
};

TEST_F(Chart, ShowsTheTitleAxisAndLabelsOfTheResultScreen) {
    drawSpeedUpChart({group("laptop", "x87", "sine", 14000), group("laptop", "x87", "squareRoot", 25000),
                      group("laptop", "software", "sine", 6700)});
    const auto text = chartText();
    EXPECT_NE(text[0].find("［ 数値演算速度測定プログラム ］"), std::string::npos) << text[0];
    EXPECT_NE(text[0].find("TARVENOX  Ver1.50"), std::string::npos);
    // 25000x needs five decades; each label over its line, the unit after the last.
    const std::string& scale = text[4];
    for (int decade = 0; decade <= 5; ++decade) {
        const std::string label = " 1" + std::string(decade, '0') + (decade == 5 ? "(" : " ");
        const std::size_t at = scale.find(label);
        ASSERT_NE(at, std::string::npos) << label << " in " << scale;
        // The label's digits cover its decade's line: x = 100, 200 ... 600.
        const int firstX = static_cast<int>(at + 1) * 8;
        const int x = 100 + 100 * decade;
        EXPECT_LE(firstX, x) << label;
        EXPECT_GT(firstX + (decade + 1) * 8, x) << label;
    }
    EXPECT_NE(scale.find("100000(倍)"), std::string::npos) << scale;

    // The heading names the reference machine; in the frame it has two rows of its own.
    EXPECT_EQ(rowWith(text, "PC-9801FA2"), 3);
    const int reference = rowWith(text, "PC-9801FA2", 4);
    EXPECT_GE(reference, firstChartRow);
    EXPECT_EQ(rowWith(text, "487SX-20", 4), reference + 1);
    const int x87 = rowWith(text, "laptop  x87");
    const int software = rowWith(text, "laptop  ソフトウェア演算");
    ASSERT_NE(x87, 0);
    ASSERT_GT(software, x87);
    EXPECT_NE(text[x87].find("三角関数"), std::string::npos);
    EXPECT_NE(text[x87].find("14000倍"), std::string::npos) << text[x87];
    EXPECT_NE(text[x87 + 1].find("平 方 根"), std::string::npos);
    EXPECT_NE(text[x87 + 1].find("25000倍"), std::string::npos);
    EXPECT_NE(text[software].find("6700倍"), std::string::npos);
    EXPECT_NE(text[23].find("22 秒"), std::string::npos);
    // The frame and its 1x edge, as the result screen's.
    EXPECT_EQ(screenModel().pages[0][84 * screenWidth + 350], 11);
    EXPECT_EQ(screenModel().pages[0][200 * screenWidth + 100], 11);
}

TEST_F(Chart, PacedGroupsAreMachinesOfTheirOwnWithTheirModeNamed) {
    drawSpeedUpChart({group("laptop", "software", "sine", 6700), group("laptop", "software paced", "sine", 1.0),
                      group("laptop", "x87 paced", "sine", 1.0)});
    const auto text = chartText();
    const int measured = rowWith(text, "laptop  ソフトウェア演算");
    const int pacedSoftware = rowWith(text, "laptop  ソフトウェア演算 paced");
    const int pacedX87 = rowWith(text, "laptop  x87 paced");
    EXPECT_GT(measured, 0);
    EXPECT_GT(pacedSoftware, measured);
    EXPECT_GT(pacedX87, pacedSoftware);
}

TEST_F(Chart, BarsFollowTheLogarithmicScale) {
    drawSpeedUpChart({group("a", "x87", "sine", 10), group("b", "x87", "sine", std::sqrt(1000.0)),
                      group("c", "x87", "sine", 1000), group("d", "x87", "sine", 0.5)});
    const auto text = chartText();
    auto barOf = [&](const char* label, int colour) { return barEnd(rowWith(text, std::string(label) + "  x87") + 1, colour); };
    // Three decades over 500 pixels: every tenfold adds the same length.
    EXPECT_EQ(barEnd(rowWith(text, "PC-9801FA2", 4), referenceBar), shortestBarEnd);  // 1x
    EXPECT_EQ(barOf("a", fasterBar), 267);
    EXPECT_EQ(barOf("b", fasterBar), 350);  // half way in the log: 10^1.5
    EXPECT_EQ(barOf("c", fasterBar), 600);
    EXPECT_EQ(barOf("d", slowerBar), shortestBarEnd);  // slower than the reference
    // The decade lines stand where the bars of 10x and 1000x end.
    EXPECT_EQ(decadeX(1, 3), 267);
    EXPECT_EQ(decadeX(3, 3), 600);
}

// Every character in the frame's rows lies wholly left of the frame (the
// names of the rows) or wholly between its lines, whatever the speed-ups:
// the machine's heading inside the frame, each figure after its bar or on
// it, never across the bar's end or a line of the frame.
TEST_F(Chart, EveryLabelStaysInsideTheFrame) {
    struct Case {
        double speedUp;
        const char* figure;
    } const cases[] = {
        {0.5, "0.5倍"},      {1, "1.0倍"},         {1.5, "1.5倍"},         {9.94, "9.9倍"},
        {10, "10倍"},        {10.5, "10倍"},       {99.4, "99倍"},         {1000, "1000倍"},
        {1000.5, "1000倍"},  {37069, "37069倍"},   {58931, "58931倍"},     {99999, "99999倍"},
        {100000, "100000倍"}, {123456, "123456倍"}, {999999, "999999倍"},   {1e6, "1000000倍"},
        {5e6, "5000000倍"},  {9999999, "9999999倍"}, {1e7, "10000000倍"},
    };
    const std::string longLabel(45, 'w');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        resetScreenModel();
        // The case's figure as the largest, a smaller one beside it, and the
        // widest heading: a long label and the software mode.
        drawSpeedUpChart({group(longLabel, "software", "sine", c.speedUp),
                          group(longLabel, "software", "squareRoot", std::max(1.0, c.speedUp / 7))});
        const auto text = chartText();
        const int heading = rowWith(text, "wwww");
        ASSERT_NE(heading, 0);
        EXPECT_NE(text[heading].find(c.figure), std::string::npos) << text[heading];
        for (int row = firstChartRow; row <= lastChartRow; ++row) {
            const int bar = std::max(barEnd(row, fasterBar), barEnd(row, slowerBar));
            for (int column = 0; column < textColumns; ++column) {
                if (screenModel().text[row - 1][column].character == 0x20) continue;
                const int left = column * 8, right = left + 7;
                const bool inside = left > axisLeft && right < axisRight;
                EXPECT_TRUE(right < axisLeft || inside) << "row " << row << " column " << column + 1;
                if (inside && bar > 0) {
                    EXPECT_TRUE(right < bar || left > bar) << "row " << row << " column " << column + 1;
                }
            }
        }
    }
}

TEST(ChartScale, DecadesReachTheLargestSpeedUp) {
    struct Case {
        double largest;
        int decades;
    } const cases[] = {{0.5, 1}, {5, 1}, {10, 1}, {10.5, 2}, {1000, 3}, {1000.5, 4}, {25000, 5}};
    for (const Case& c : cases) EXPECT_EQ(chartDecades(c.largest), c.decades) << c.largest;
    EXPECT_EQ(speedUpBarEnd(100, 2), 600);
    EXPECT_EQ(speedUpBarEnd(1.001, 5), shortestBarEnd);
}

TEST_F(Chart, MachinesThatDoNotFitAreLeftOutWhole) {
    std::vector<RunGroup> groups;
    for (int m = 0; m < 8; ++m)
        for (const char* test : {"sine", "squareRoot"})
            groups.push_back(group("m" + std::to_string(m), "x87", test, 100.0 * (m + 1)));
    const ChartResult result = drawSpeedUpChart(groups);
    EXPECT_EQ(result.machinesTotal, 8);
    EXPECT_LT(result.machinesShown, 8);
    EXPECT_GT(result.machinesShown, 0);
    const auto text = chartText();
    // Nothing below the frame but the legend, and every machine shown with both tests.
    EXPECT_EQ(text[21].find_first_not_of(' '), std::string::npos) << text[21];
    const int last = rowWith(text, "m" + std::to_string(result.machinesShown - 1) + "  x87");
    ASSERT_NE(last, 0);
    EXPECT_NE(text[last + 1].find("平 方 根"), std::string::npos);
    EXPECT_EQ(rowWith(text, "m" + std::to_string(result.machinesShown) + "  x87"), 0);
}

}  // namespace

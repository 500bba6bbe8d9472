// SPDX-License-Identifier: MIT
// The evaluation of both tests for chosen clock readings: the row the table
// shows and the bar in each test's band.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "measurement/measurement_run.h"
#include "support/measurement_fixture.h"
#include "platform/arith/clock.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/type_ahead.h"

namespace tarvenox {
namespace {

using testing::pixel;
using testing::rowText;
using testing::runEnd;

// The clock gives start, end, start, end: the same elapsed time for both
// tests.
TimeOfDay readingStart;
TimeOfDay readingEnd;
int readings = 0;

TimeOfDay scriptedClock() { return (readings++ % 2 == 0) ? readingStart : readingEnd; }

struct EvaluationCase {
    const char* name;
    TimeOfDay start;
    TimeOfDay end;
    // Columns 40 to 80 of the test's row: elapsed, "秒", the reference 22,
    // the percentage, "% (", the margin and the closing text, each later
    // item over the earlier ones.
    const char* row;
    int barEnd;
    int barColour;
};

const EvaluationCase cases[] = {
    {"faster11", {10, 0, 0, 0}, {10, 0, 11, 0}, " 11  秒    22 秒   50 % ( 11  秒 ) High  ", 155, 2},
    {"equal22", {10, 0, 0, 0}, {10, 0, 22, 0}, " 22  秒    22 秒   0  % ( 0   秒 )       ", 210, 2},
    {"slower30", {10, 0, 0, 0}, {10, 0, 30, 0}, " 30  秒    22 秒  -27 % (-8   秒 ) low   ", 250, 5},
    {"clockStood", {10, 0, 0, 0}, {10, 0, 0, 0}, " 0   秒    22 秒   100% ( 22  秒 ) High  ", 105, 2},
    // floor of the unrounded 69.9999982...: 69, so 31 rather than 30.
    {"nearest15_4", {0, 0, 0, 0}, {0, 0, 15, 40}, " 15.4秒    22 秒   31 % ( 6.6 秒 ) High  ", 177, 2},
    {"slower150", {10, 0, 0, 0}, {10, 2, 30, 0}, " 150 秒    22 秒  -86 % (-128 秒 ) low   ", 600, 5},
    {"halfSecond", {10, 0, 0, 0}, {10, 0, 0, 50}, " .5  秒    22 秒   98 % ( 21.5秒 ) High  ", 105, 2},
    // Across midnight: -86389 seconds, a very fast result, the minimum bar.
    {"acrossMidnight", {23, 59, 59, 0}, {0, 0, 10, 0}, "-8638秒    22 秒   392% ( 8641秒 ) High  ", 105, 2},
};

class EvaluationTable : public ::testing::TestWithParam<EvaluationCase> {
protected:
    void SetUp() override {
        testing::startServices();
        readingStart = GetParam().start;
        readingEnd = GetParam().end;
        readings = 0;
        setClockSource(&scriptedClock);
    }
    void TearDown() override { setClockSource(nullptr); }
};

TEST_P(EvaluationTable, RowAndBarOfBothTests) {
    const EvaluationCase& c = GetParam();
    pushKey(singleKey(13));
    measurementRun();
    EXPECT_EQ(readings, 4);

    struct Band {
        int row, top, bottom;
    };
    for (const Band band : {Band{6, 250, 270}, Band{8, 300, 320}}) {
        SCOPED_TRACE("row " + std::to_string(band.row));
        EXPECT_EQ(rowText(band.row, 40, 80), c.row);
        EXPECT_EQ(testing::trimmed(rowText(band.row, 28, 34)), "30000");
        // From one pixel right of the zero line, over the band's full height.
        EXPECT_NE(pixel(100, band.top + 10), c.barColour);
        EXPECT_EQ(pixel(101, band.top), c.barColour);
        EXPECT_EQ(pixel(101, band.bottom), c.barColour);
        EXPECT_NE(pixel(101, band.top - 1), c.barColour);
        EXPECT_NE(pixel(101, band.bottom + 1), c.barColour);
        EXPECT_EQ(runEnd(101, band.top + 10), c.barEnd);
        EXPECT_EQ(runEnd(101, band.bottom), c.barEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EvaluationTable, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvenox

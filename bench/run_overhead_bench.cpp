// SPDX-License-Identifier: MIT
// The measurement run outside its two timed spans, in the first run of a
// process: from the start of the run to the closing legend, less the spans
// between the time-of-day readings of each test, as a share of the whole;
// without and with TARVENOX_REPORT. Each figure comes from a fresh process
// that starts as the program does (headless) and runs once. The report's
// lines are made and written once the result screen waits, just after the
// moment this takes as the end; between the tests the report only keeps the
// figures.
// Usage: run_overhead_bench [PROCESSES]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_tail_options.h"
#include "app/main_screen.h"
#include "measurement/measurement_run.h"
#include "platform/arith/clock.h"
#include "platform/arith/unit_choice.h"
#include "platform/machine/services.h"
#include "platform/keyboard/key_source.h"
#include "platform/machine/screen_shown.h"
#include "platform/machine/settings.h"
#include "platform/machine/signals.h"
#include "platform/machine/streams.h"
#include "platform/report/result_report.h"
#include "platform/screen/screen_operations.h"
#include "process_timing.h"
#include "steps/color_table.h"

namespace {

double runStart = 0;
double readings[4];
int readingCount = 0;

// The system clock, with the moment each reading is done.
tarvenox::TimeOfDay timedReading() {
    const tarvenox::TimeOfDay time = tarvenox::systemTimeOfDay();
    if (readingCount < 4) readings[readingCount] = bench::monotonicNow();
    ++readingCount;
    return time;
}

// The closing key loop begins to wait: the run is over.
void runOver() {
    const double end = bench::monotonicNow();
    if (readingCount != 4) _exit(2);
    const double spans = (readings[1] - readings[0]) + (readings[3] - readings[2]);
    char line[128];
    const int length = std::snprintf(line, sizeof line, "%.0f %.0f\n", end - runStart, spans);
    if (write(2, line, length) != length) _exit(3);
    _exit(0);
}

// Start-up as the program's entry makes it, headless, then one run.
int child(int argc, char** argv, char** envp) {
    using namespace tarvenox;
    resetServices();
    installSignalHandlers();
    setProgramStreams(STDIN_FILENO, STDOUT_FILENO);
    const Settings settings = readSettings(argc, argv, envp);
    selectArithmeticMode(chooseUnit(settings.no87).mode);
    chooseKeySource();
    initReport(settingText(settings.report));
    loadTimeZone();
    setScreenMode(88, 3, absent, absent, 1);
    setCursorVisible(0);
    fillColourTable();
    applyCommandTailOptions();
    drawMainScreen();
    setClockSource(&timedReading);
    setScreenShownObserver(&runOver);
    runStart = bench::monotonicNow();
    measurementRun();
    return 4;
}

}  // namespace

int main(int argc, char** argv, char** envp) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return child(1, argv, envp);
    const int processes = argc > 1 ? std::atoi(argv[1]) : 40;
    const std::string self = bench::besideThisBench("run_overhead_bench");
    const e2e::TempFolder folder;
    const std::string report = folder.file("report.json");
    for (const char* unit : {"x87", "software"}) {
        std::vector<double> shares[2];
        for (int run = 0; run < processes; ++run) {
            for (int withReport = 0; withReport < 2; ++withReport) {
                std::vector<std::string> settings = {"TARVENOX_DISPLAY=none"};
                if (withReport) settings.push_back("TARVENOX_REPORT=" + report);
                if (std::strcmp(unit, "software") == 0) settings.push_back("NO87=x");
                const bench::Ran ran = bench::runProgram({self, "--child"}, settings, "\x1b");
                double total = 0, spans = 0;
                if (ran.nanoseconds < 0 || std::sscanf(ran.errors.c_str(), "%lf %lf", &total, &spans) != 2) {
                    std::fprintf(stderr, "the run did not report: %s\n", ran.errors.c_str());
                    return 1;
                }
                shares[withReport].push_back(100.0 * (total - spans) / total);
                unlink(report.c_str());
            }
        }
        std::printf("%-8s outside the timed spans, first run of a process: median %.3f %%, worst %.3f %% "
                    "(goal 0.3 %%); with TARVENOX_REPORT median %.3f %%, worst %.3f %% (goal 0.5 %%)\n",
                    unit, bench::median(shares[0]), *std::max_element(shares[0].begin(), shares[0].end()),
                    bench::median(shares[1]), *std::max_element(shares[1].begin(), shares[1].end()));
    }
    std::printf("no floor: the share is of the same run's own time, its two timed spans against the whole\n");
    return 0;
}

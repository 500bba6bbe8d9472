// SPDX-License-Identifier: MIT
// A break from outside while the main screen waits with its input pipe held
// open: "*Break*" on the screen and, afterwards, on standard output; exit 0.
#include <gtest/gtest.h>

#include "support/capture_reader.h"

namespace {

TEST(E2eBreak, StopSignalsBreakTheWaitingProgram) {
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case& c : {Case{SIGTERM, "SIGTERM"}, Case{SIGINT, "SIGINT"}, Case{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(c.name);
        e2e::TempFolder captures;
        e2e::Spawned child = e2e::start({"TARVENOX_DISPLAY=none", "TARVENOX_CAPTURE=" + captures.path()});
        ASSERT_TRUE(e2e::waitForFile(captures.file("0001.json")));
        kill(child.pid, c.signal);
        e2e::Ended run = e2e::finish(child);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, "*Break*\n");
        EXPECT_EQ(run.errors, "");

        e2e::CaptureDump last = e2e::readCapture(captures, "0002");
        ASSERT_TRUE(last.read);
        EXPECT_EQ(last.text[24].substr(0, 8), "*Break* ");  // at the text cursor: row 25, column 1
        EXPECT_EQ(last.colour[24].substr(0, 7), "7777777");
        EXPECT_EQ(last.text[0], e2e::readCapture(captures, "0001").text[0]);  // the screen stays
        EXPECT_FALSE(captures.has("0003.json"));
    }
}

TEST(E2eBreak, NullDeviceOnInputIsAnEmptyInput) {
    // cron, nohup or a launcher without a window: /dev/null is read like any
    // redirected input, and its end ends the program.
    e2e::TempFolder captures;
    e2e::Spawned child = e2e::start({"TARVENOX_DISPLAY=none", "TARVENOX_CAPTURE=" + captures.path()}, {}, "/dev/null");
    e2e::Ended run = e2e::finish(child, std::chrono::seconds(30));
    EXPECT_TRUE(run.inTime) << "still waiting for keys from /dev/null";
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(captures.has("0001.json"));
    EXPECT_FALSE(captures.has("0002.json"));
}

}  // namespace

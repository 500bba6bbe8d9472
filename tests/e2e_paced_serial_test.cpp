// SPDX-License-Identifier: MIT
// TARVENOX_PACE from outside: a paced run says so on the screen and a STOP
// signal ends it in the middle of its sleeps; a value it cannot use is one
// line on standard error and the run is not paced.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/capture_reader.h"

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    const std::size_t last = text.find_last_not_of(' ');
    return last != std::string::npos && text.substr(0, last + 1).ends_with(end);
}

TEST(E2ePaced, TheCreditLineSaysPacedAndASignalBreaksTheSleepingLoop) {
    e2e::TempFolder captures;
    // An hour a test: 240 ms of sleep after each pass.
    e2e::Spawned child =
        e2e::start({"TARVENOX_DISPLAY=none", "TARVENOX_PACE=3600", "TARVENOX_CAPTURE=" + captures.path()});
    ASSERT_TRUE(e2e::waitForFile(captures.file("0001.json")));
    const e2e::CaptureDump main = e2e::readCapture(captures, "0001");
    ASSERT_TRUE(main.read);
    EXPECT_TRUE(endsWith(main.text[23], "paced)")) << main.text[23];
    EXPECT_EQ(main.text[23].back(), ')') << "ends at column 80, as the unpaced one does";
    e2e::send(child, "\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(child.pid, SIGINT);
    e2e::Ended run = e2e::finish(child);
    EXPECT_TRUE(run.inTime);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "*Break*\n");
    EXPECT_EQ(run.errors, "");
    const e2e::CaptureDump last = e2e::readCapture(captures, "0002");
    ASSERT_TRUE(last.read);
    EXPECT_NE(last.text[6].find("*Break*"), std::string::npos) << "below the sine row";
    const std::string count = last.text[5].substr(27, 7);
    EXPECT_LT(std::stoi(count), 30000) << "broken inside the first test";
}

TEST(E2ePaced, AValueItCannotUseIsOneLineAndNoPace) {
    e2e::TempFolder captures;
    const e2e::Ended run = e2e::run(
        {"TARVENOX_DISPLAY=none", "TARVENOX_PACE=fast", "TARVENOX_CAPTURE=" + captures.path()}, "\033");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(e2e::oneLine(run.errors)) << run.errors;
    EXPECT_NE(run.errors.find("TARVENOX_PACE=\"fast\""), std::string::npos) << run.errors;
    const e2e::CaptureDump main = e2e::readCapture(captures, "0001");
    ASSERT_TRUE(main.read);
    EXPECT_NE(main.text[23].find("Re-created for Linux ("), std::string::npos) << main.text[23];
}

}  // namespace

// SPDX-License-Identifier: MIT
// The presenter choice on a terminal when the graphical display named in
// the environment cannot be reached: the terminal, not a window that only
// exists in memory, and a line that says so.
#include <gtest/gtest.h>

#include "support/capture_reader.h"
#include "support/child_process.h"

namespace {

TEST(ReliabilityDisplayChoice, StaleDisplayOnATerminalChoosesTheTerminal) {
    e2e::TempFolder runtime;
    for (const std::string& display : {std::string("DISPLAY=:12345"), std::string("WAYLAND_DISPLAY=gone-12345")}) {
        SCOPED_TRACE(display);
        e2e::TempFolder captures;
        e2e::SpawnOptions setup = e2e::options(
            {display, "XDG_RUNTIME_DIR=" + runtime.path(), "TARVENOX_CAPTURE=" + captures.path(), "TERM=xterm"});
        setup.input = e2e::Stream::terminal;
        setup.output = e2e::Stream::terminal;
        e2e::Spawned child = e2e::spawn(setup);
        ASSERT_TRUE(e2e::waitForFile(captures.file("0001.json")));
        ASSERT_TRUE(e2e::waitForRawMode(child));  // keys from the terminal
        e2e::send(child, "\x1b");
        e2e::Ended end = e2e::finish(child);
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_TRUE(e2e::oneLine(end.errors)) << end.errors;
        EXPECT_EQ(end.errors.rfind("tarvenox: no window (", 0), 0u) << end.errors;
        EXPECT_TRUE(end.terminalRestored);
        EXPECT_NE(end.output.find("\x1b[?1049h"), std::string::npos) << "the screen was not drawn on the terminal";
    }
}

// A terminal that cannot show the screen (TERM=dumb) never gives a blank,
// silent pane: one line says why, and the keys still work.
TEST(ReliabilityDisplayChoice, DumbTerminalSaysSoAndStillTakesKeys) {
    e2e::TempFolder captures;
    e2e::SpawnOptions setup = e2e::options({"TARVENOX_CAPTURE=" + captures.path(), "TERM=dumb"});
    setup.input = e2e::Stream::terminal;
    setup.output = e2e::Stream::terminal;
    e2e::Spawned child = e2e::spawn(setup);
    ASSERT_TRUE(e2e::waitForFile(captures.file("0001.json")));
    ASSERT_TRUE(e2e::waitForRawMode(child));
    e2e::send(child, "\x1b");
    e2e::Ended end = e2e::finish(child);
    EXPECT_TRUE(end.inTime);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_TRUE(e2e::oneLine(end.errors)) << end.errors;
    EXPECT_NE(end.errors.find("TERM=dumb"), std::string::npos) << end.errors;
    EXPECT_NE(end.errors.find("Escape ends"), std::string::npos) << end.errors;
    EXPECT_EQ(end.output.find("\x1b[?1049h"), std::string::npos) << "drawn on a terminal that cannot show it";
    EXPECT_TRUE(captures.has("0002.json")) << "Escape was not taken";
}

}  // namespace

// The presenter choice on a terminal when the graphical display named in
// the environment cannot be reached: the terminal, not a window that only
// exists in memory.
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
        EXPECT_EQ(end.errors, "");
        EXPECT_TRUE(end.terminalRestored);
        EXPECT_NE(end.output.find("\x1b[?1049h"), std::string::npos) << "the screen was not drawn on the terminal";
    }
}

}  // namespace

// The presenter choice on a terminal when the graphical display named in
// the environment cannot be reached: the terminal, not a window that only
// exists in memory.
#include <gtest/gtest.h>

#include "reliability_support.h"

namespace {

TEST(ReliabilityDisplayChoice, StaleDisplayOnATerminalChoosesTheTerminal) {
    e2e::TempFolder runtime;
    for (const std::string& display : {std::string("DISPLAY=:12345"), std::string("WAYLAND_DISPLAY=gone-12345")}) {
        SCOPED_TRACE(display);
        e2e::TempFolder captures;
        reliability::SpawnOptions setup = reliability::options(
            {display, "XDG_RUNTIME_DIR=" + runtime.path(), "TARVENOX_CAPTURE=" + captures.path(), "TERM=xterm"});
        setup.input = reliability::Stream::terminal;
        setup.output = reliability::Stream::terminal;
        reliability::Spawned child = reliability::spawn(setup);
        ASSERT_TRUE(e2e::waitForFile(captures.file("0001.json")));
        ASSERT_TRUE(reliability::waitForRawMode(child));  // keys from the terminal
        reliability::send(child, "\x1b");
        reliability::Ended end = reliability::finish(child);
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(end.errors, "");
        EXPECT_TRUE(end.terminalRestored);
        EXPECT_NE(end.output.find("\x1b[?1049h"), std::string::npos) << "the screen was not drawn on the terminal";
    }
}

}  // namespace

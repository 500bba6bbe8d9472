// SPDX-License-Identifier: MIT
// Signals from outside, each sent once the phase's capture exists: a stop
// signal on the main screen, on the result screen and during the closing
// prompt ends through the break path; a crash signal gives the terminal back
// and still ends the process by that signal.
#include <gtest/gtest.h>

#include "support/capture_reader.h"
#include "support/child_process.h"

namespace {

using e2e::Ended;
using e2e::Spawned;
using e2e::Stream;

struct StopSignal {
    int number;
    const char* name;
};

const StopSignal stopSignals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};

// With pipes on both streams the break's closing prompt is left out.
TEST(ReliabilitySignals, OnTheMainAndResultScreensEndThroughTheBreak) {
    struct Phase {
        const char* name;
        std::string keys;      // typed, the input then held open
        const char* waitedOn;  // the capture made when the phase's key loop began to wait
        const char* broken;    // the capture that shows "*Break*"
    };
    for (const Phase& phase : {Phase{"main screen", "", "0001", "0002"}, Phase{"result screen", "\r", "0002", "0003"}}) {
        for (const StopSignal& signal : stopSignals) {
            SCOPED_TRACE(std::string(phase.name) + ", " + signal.name);
            e2e::TempFolder captures;
            Spawned child = e2e::spawn(e2e::options(
                {"TARVENOX_DISPLAY=none", "TARVENOX_CAPTURE=" + captures.path()}));
            e2e::send(child, phase.keys);
            ASSERT_TRUE(e2e::waitForFile(captures.file(std::string(phase.waitedOn) + ".json")));
            kill(child.pid, signal.number);
            Ended end = e2e::finish(child);
            EXPECT_TRUE(end.inTime);
            EXPECT_EQ(end.signal, 0);
            EXPECT_EQ(end.exitCode, 0);
            EXPECT_EQ(end.output, "*Break*\n");
            EXPECT_EQ(end.errors, "");

            e2e::CaptureDump waited = e2e::readCapture(captures, phase.waitedOn);
            e2e::CaptureDump broken = e2e::readCapture(captures, phase.broken);
            ASSERT_TRUE(waited.read);
            ASSERT_TRUE(broken.read);
            EXPECT_NE(broken.text[broken.cursorRow - 1].find("*Break*"), std::string::npos)
                << "not on the cursor's row";
            for (int row : {1, 6, 8}) EXPECT_EQ(broken.text[row - 1], waited.text[row - 1]) << "row " << row;
            EXPECT_FALSE(captures.has(std::to_string(std::stoi(phase.broken) + 1) + ".json"));
        }
    }
}

// On a terminal the break's prompt waits for a key; a stop signal during
// that wait ends it, and the program leaves through the same break.
TEST(ReliabilitySignals, DuringTheClosingPromptEndTheWait) {
    for (const StopSignal& signal : stopSignals) {
        SCOPED_TRACE(signal.name);
        e2e::TempFolder captures;
        e2e::SpawnOptions setup =
            e2e::options({"TARVENOX_DISPLAY=none", "TARVENOX_CAPTURE=" + captures.path()});
        setup.input = Stream::terminal;
        setup.output = Stream::terminal;
        Spawned child = e2e::spawn(setup);
        ASSERT_TRUE(e2e::waitForFile(captures.file("0001.json")));
        ASSERT_TRUE(e2e::waitForRawMode(child));
        e2e::send(child, "\x1c");  // Ctrl+\ in raw mode: STOP
        ASSERT_TRUE(e2e::waitForFile(captures.file("0002.json")));  // the prompt's wait began
        e2e::CaptureDump prompt = e2e::readCapture(captures, "0002");
        ASSERT_TRUE(prompt.read);
        EXPECT_EQ(prompt.text[24].substr(0, 36), "何かキーを押してください");
        kill(child.pid, signal.number);
        Ended end = e2e::finish(child);
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_TRUE(end.terminalRestored);
        EXPECT_NE(end.output.find("*Break*\r\n何かキーを押してください\r\n"), std::string::npos) << end.output;
        EXPECT_EQ(end.errors, "");
    }
}

// In the terminal presenter: after SIGINT the break's prompt waits for a key;
// SIGTERM and SIGHUP (an end asked for from outside, a hang-up) leave it
// out, so `timeout` and `systemctl stop` end the program. Then the terminal
// is given back: alternate screen left, cursor shown, line editing on.
TEST(ReliabilitySignals, InTheTerminalPresenterTheBreakGivesTheTerminalBack) {
    for (const StopSignal& signal : stopSignals) {
        SCOPED_TRACE(signal.name);
        e2e::TempFolder captures;
        e2e::SpawnOptions setup =
            e2e::options({"TARVENOX_DISPLAY=terminal", "TARVENOX_CAPTURE=" + captures.path(), "TERM=xterm"});
        setup.input = Stream::terminal;
        setup.output = Stream::terminal;
        Spawned child = e2e::spawn(setup);
        ASSERT_TRUE(e2e::waitForFile(captures.file("0001.json")));
        ASSERT_TRUE(e2e::waitForRawMode(child));
        kill(child.pid, signal.number);
        const bool prompts = signal.number == SIGINT;
        std::thread typist;
        if (prompts) {
            ASSERT_TRUE(e2e::waitForFile(captures.file("0002.json")));  // the prompt's wait began
            // Typed until the program has given the terminal back (keys typed
            // after that are the terminal's own echo): the prompt discards
            // what comes during its pause. The typist has descriptors of its
            // own, as finish closes the child's.
            typist = std::thread([pid = child.pid, terminal = dup(child.terminal), slave = dup(child.slave)] {
                for (int rounds = 0; rounds < 1200 && kill(pid, 0) == 0; ++rounds) {
                    termios settings{};
                    if (tcgetattr(slave, &settings) != 0 || (settings.c_lflag & ECHO)) break;
                    (void)!write(terminal, "k", 1);
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                close(terminal);
                close(slave);
            });
        }
        Ended end = e2e::finish(child);
        if (typist.joinable()) typist.join();
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_TRUE(end.terminalRestored);
        // The terminal given back, then the console's lines repeated on it.
        const std::size_t left = end.output.rfind("\x1b[?1049l");
        ASSERT_NE(left, std::string::npos);
        EXPECT_LT(end.output.rfind("\x1b[?25l"), end.output.rfind("\x1b[?25h"));
        const std::string after = end.output.substr(left + 8);
        // The prompt answered on the screen is not asked again after it.
        EXPECT_EQ(after, "*Break*\r\n");
        EXPECT_FALSE(captures.has(prompts ? "0004.json" : "0003.json")) << "a wait nobody asked for";
    }
}

// Many stop signals at once, or one at whatever moment a run has reached:
// always one break, exit 0, "*Break*" once on standard output.
TEST(ReliabilitySignals, RepeatedOrAtAnyMomentOfARunStillOneBreak) {
    struct Case {
        const char* what;
        std::string keys;
        int signals;
    };
    for (const Case& c : {Case{"twenty at once on the main screen", "", 20},
                          Case{"one while runs go on", "\r\r\r\r\r\r\r\r", 1},
                          Case{"five while runs go on", "\r\r\r\r\r\r\r\r", 5}}) {
        SCOPED_TRACE(c.what);
        e2e::TempFolder captures;
        Spawned child = e2e::spawn(e2e::options(
            {"TARVENOX_DISPLAY=none", "TARVENOX_CAPTURE=" + captures.path()}));
        ASSERT_TRUE(e2e::waitForFile(captures.file("0001.json")));
        e2e::send(child, c.keys);
        for (int n = 0; n < c.signals; ++n) kill(child.pid, n % 2 ? SIGINT : SIGTERM);
        Ended end = e2e::finish(child);
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(end.output, "*Break*\n");
        EXPECT_EQ(end.errors, "");
    }
}

// Standard output is a pipe that nobody reads: the NO87 echo fills it and
// the write waits. A stop signal must still end the program.
TEST(ReliabilitySignals, StopSignalEndsAWriteThatWaitsOnAFullPipe) {
    Spawned child = e2e::spawn(
        e2e::options({"TARVENOX_DISPLAY=none", "NO87=" + std::string(120 * 1024, 'f')}));
    // The pipe is full once a pipe's worth waits in it unread.
    int waiting = 0;
    for (int rounds = 0; rounds < 3000 && waiting < 65536; ++rounds) {
        ioctl(child.output, FIONREAD, &waiting);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GE(waiting, 65536);
    kill(child.pid, SIGTERM);
    // Still nobody reads: the program has to give up the rest of its output.
    int status = 0;
    bool ended = false;
    for (int rounds = 0; rounds < 1000 && !ended; ++rounds) {
        ended = waitpid(child.pid, &status, WNOHANG) == child.pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ended) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
    }
    EXPECT_TRUE(ended) << "still waiting on its output 20 s after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {child.input, child.output, child.errors}) close(fd);
}

// The terminal presenter's output is not read (a frozen terminal): its frame
// writes fill the terminal and wait. Stop signals must still end the
// program (one a second, since on a terminal the break's prompt waits for a
// key, and a further stop ends that wait).
TEST(ReliabilitySignals, StopSignalsEndTheTerminalPresenterOnATerminalNobodyReads) {
    e2e::TempFolder captures;
    e2e::SpawnOptions setup =
        e2e::options({"TARVENOX_DISPLAY=terminal", "TARVENOX_CAPTURE=" + captures.path(), "TERM=xterm"});
    setup.input = Stream::terminal;
    setup.output = Stream::terminal;
    Spawned child = e2e::spawn(setup);
    ASSERT_TRUE(e2e::waitForFile(captures.file("0001.json")));
    ASSERT_TRUE(e2e::waitForRawMode(child));
    e2e::send(child, std::string(20, '\r'));  // runs and main screens, a lot of frames
    int status = 0;
    bool ended = false;
    for (int rounds = 0; rounds < 400 && !ended; ++rounds) {
        if (rounds % 20 == 0) kill(child.pid, SIGTERM);
        ended = waitpid(child.pid, &status, WNOHANG) == child.pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ended) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
    }
    EXPECT_TRUE(ended) << "still writing to the terminal 20 s after the first SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {child.errors, child.terminal, child.slave}) close(fd);
}

// The terminal goes away (its master side closed): the hang-up ends the
// program through the break without waiting at the prompt.
TEST(ReliabilitySignals, TerminalHangUpEndsWithoutWaiting) {
    for (const char* display : {"TARVENOX_DISPLAY=none", "TARVENOX_DISPLAY=terminal"}) {
        SCOPED_TRACE(display);
        e2e::TempFolder captures;
        e2e::SpawnOptions setup =
            e2e::options({display, "TARVENOX_CAPTURE=" + captures.path(), "TERM=xterm"});
        setup.input = Stream::terminal;
        setup.output = Stream::terminal;
        Spawned child = e2e::spawn(setup);
        ASSERT_TRUE(e2e::waitForFile(captures.file("0001.json")));
        ASSERT_TRUE(e2e::waitForRawMode(child));
        close(child.slave);
        child.slave = -1;
        close(child.terminal);
        child.terminal = -1;
        Ended end = e2e::finish(child);
        EXPECT_TRUE(end.inTime) << "still waiting after the hang-up";
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(end.errors, "");
    }
}

TEST(ReliabilitySignals, CrashRestoresTheTerminalAndEndsByTheSignal) {
    struct Case {
        const char* display;
        int signal;
        const char* name;
    };
    const Case cases[] = {{"terminal", SIGSEGV, "SIGSEGV"}, {"terminal", SIGBUS, "SIGBUS"},
                          {"terminal", SIGILL, "SIGILL"},   {"terminal", SIGABRT, "SIGABRT"},
                          {"terminal", SIGFPE, "SIGFPE"},   {"none", SIGSEGV, "SIGSEGV, raw keys only"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display) + ", " + c.name);
        e2e::TempFolder captures;
        e2e::SpawnOptions setup = e2e::options(
            {std::string("TARVENOX_DISPLAY=") + c.display, "TARVENOX_CAPTURE=" + captures.path(), "TERM=xterm"});
        setup.input = Stream::terminal;
        setup.output = Stream::terminal;
        Spawned child = e2e::spawn(setup);
        ASSERT_TRUE(e2e::waitForFile(captures.file("0001.json")));
        ASSERT_TRUE(e2e::waitForRawMode(child));
        kill(child.pid, c.signal);
        Ended end = e2e::finish(child);
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.signal, c.signal);
        EXPECT_TRUE(end.terminalRestored) << "echo and line editing not given back";
        if (std::string(c.display) != "terminal") continue;
        const std::string leaveAlternateScreen = "\x1b[?1049l";
        ASSERT_GE(end.output.size(), leaveAlternateScreen.size());
        EXPECT_EQ(end.output.substr(end.output.size() - leaveAlternateScreen.size()), leaveAlternateScreen)
            << "the terminal's output does not end by leaving the alternate screen";
        const std::size_t shown = end.output.rfind("\x1b[?25h"), hidden = end.output.rfind("\x1b[?25l");
        ASSERT_NE(shown, std::string::npos);
        EXPECT_TRUE(hidden == std::string::npos || hidden < shown) << "the cursor stays hidden";
    }
}

}  // namespace

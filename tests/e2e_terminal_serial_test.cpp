// SPDX-License-Identifier: MIT
// The real program on a terminal (a pseudo-terminal as its controlling
// terminal) without a presenter: keys are read in raw mode, Ctrl+C is an
// ordinary key, Ctrl+\ is STOP, the closing prompt waits for a key, and the
// terminal is given back on the way out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>

#include "support/capture_reader.h"

namespace {

struct TerminalChild {
    pid_t pid = -1;
    int master = -1;
    int slave = -1;  // a second handle on the terminal, to read its settings
};

TerminalChild startOnTerminal(const e2e::TempFolder& captures) {
    termios settings{};
    cfmakeraw(&settings);
    TerminalChild child;
    std::vector<std::string> environment{"TARVENOX_DISPLAY=none", "TARVENOX_CAPTURE=" + captures.path()};
    for (char** e = environ; *e; ++e)
        if (!e2e::dropped(*e)) environment.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    child.pid = forkpty(&child.master, nullptr, nullptr, nullptr);
    if (child.pid == 0) {
        char* argv[] = {const_cast<char*>(TARVENOX_BINARY), nullptr};
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    child.slave = open(ptsname(child.master), O_RDWR | O_NOCTTY);
    return child;
}

// Raw mode goes on at the program's first key poll, just after its first
// capture; keys typed before would meet the cooked terminal.
bool waitForRawMode(const TerminalChild& child) {
    for (int rounds = 0; rounds < 3000; ++rounds) {
        termios settings{};
        if (tcgetattr(child.slave, &settings) == 0 && !(settings.c_lflag & ECHO)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void type(const TerminalChild& child, const std::string& bytes) {
    (void)!write(child.master, bytes.data(), bytes.size());
}

struct TerminalEnd {
    int exitCode = -1;
    std::string output;
    bool echoAndLinesBack = false;
};

TerminalEnd finishOnTerminal(TerminalChild& child) {
    TerminalEnd end;
    char buffer[4096];
    // The test's own handle keeps the terminal open, so its end is not seen
    // on the master: read until the program has exited, then what is left.
    int status = 0;
    bool exited = false;
    for (int rounds = 0; rounds < 6000 && !exited; ++rounds) {
        exited = waitpid(child.pid, &status, WNOHANG) == child.pid;
        pollfd watch{child.master, POLLIN, 0};
        while (poll(&watch, 1, exited ? 0 : 10) > 0) {
            ssize_t n = read(child.master, buffer, sizeof buffer);
            if (n <= 0) break;
            end.output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    if (!exited) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
    }
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    termios settings{};
    tcgetattr(child.slave, &settings);
    end.echoAndLinesBack = (settings.c_lflag & ECHO) && (settings.c_lflag & ICANON) && (settings.c_iflag & ICRNL);
    close(child.slave);
    close(child.master);
    return end;
}

TEST(E2eTerminal, CtrlCIsIgnoredAndEscapeQuits) {
    e2e::TempFolder captures;
    TerminalChild child = startOnTerminal(captures);
    ASSERT_TRUE(e2e::waitForFile(captures.file("0001.json")));
    ASSERT_TRUE(waitForRawMode(child));
    type(child, "\x03q");
    type(child, "\x1b");
    TerminalEnd end = finishOnTerminal(child);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(end.output.find('q'), std::string::npos) << "keys must not be echoed";
    EXPECT_TRUE(end.echoAndLinesBack);
    EXPECT_TRUE(captures.has("0002.json"));  // cleared by Quit
    EXPECT_FALSE(captures.has("0003.json"));
}

TEST(E2eTerminal, CtrlBackslashBreaksAndThePromptWaitsForAKey) {
    e2e::TempFolder captures;
    TerminalChild child = startOnTerminal(captures);
    ASSERT_TRUE(e2e::waitForFile(captures.file("0001.json")));
    ASSERT_TRUE(waitForRawMode(child));
    type(child, "\x1c");
    // The prompt captures the screen when its wait begins.
    ASSERT_TRUE(e2e::waitForFile(captures.file("0002.json")));
    e2e::CaptureDump waiting = e2e::readCapture(captures, "0002");
    ASSERT_TRUE(waiting.read);
    EXPECT_EQ(waiting.text[23].substr(0, 7), "*Break*");
    EXPECT_EQ(waiting.text[24].substr(0, 36), "何かキーを押してください");
    // Without a presenter the terminal shows the prompt before its wait.
    std::string before;
    for (int rounds = 0; rounds < 3000 && before.find("何かキーを押してください") == std::string::npos; ++rounds) {
        pollfd watch{child.master, POLLIN, 0};
        char buffer[4096];
        if (poll(&watch, 1, 20) > 0) {
            const ssize_t n = read(child.master, buffer, sizeof buffer);
            if (n > 0) before.append(buffer, static_cast<std::size_t>(n));
        }
    }
    EXPECT_NE(before.find("*Break*\r\n何かキーを押してください"), std::string::npos) << before;
    type(child, "k");
    TerminalEnd end = finishOnTerminal(child);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ((before + end.output).find("*Break*", before.find("*Break*") + 1), std::string::npos)
        << "a line written twice";
    EXPECT_EQ(end.output, "\r\n");
    EXPECT_TRUE(end.echoAndLinesBack);
}

}  // namespace

// SPDX-License-Identifier: MIT
// Start-up seen from outside: the NO87 echo, the presenter choice and its
// errors, and the end of the key input.
#include <gtest/gtest.h>

#include "support/child_process.h"

namespace {

const std::string headless = "TARVENOX_DISPLAY=none";

TEST(E2eStart, No87EchoGoesToStandardOutputWithoutLeadingBlanks) {
    e2e::Ended run = e2e::run({headless, "NO87=  soft float"}, "\x1b");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "soft float\r\n");
    EXPECT_EQ(run.errors, "");
}

TEST(E2eStart, No87OfBlanksEchoesNothing) {
    e2e::Ended run = e2e::run({headless, "NO87=   "}, "\x1b");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
}

TEST(E2eStart, ClosedStandardOutputDoesNotEndTheProgram) {
    e2e::Spawned child = e2e::start({headless, "NO87=echo into a closed pipe"});
    close(child.output);
    child.output = open("/dev/null", O_RDONLY);
    e2e::send(child, "\x1b");
    e2e::Ended run = e2e::finish(child);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(E2eStart, EmptyInputEndsNormally) {
    e2e::TempFolder captures;
    e2e::Ended run = e2e::run({headless, "TARVENOX_CAPTURE=" + captures.path()}, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(captures.has("0001.json"));  // the main screen, captured when its wait began
    EXPECT_FALSE(captures.has("0002.json"));
}

TEST(E2eStart, ClosedStandardInputIsAnEmptyInput) {
    // Nor may a file opened later (the capture folder) take its number.
    e2e::TempFolder captures;
    e2e::Spawned child = e2e::start({headless, "TARVENOX_CAPTURE=" + captures.path()}, {}, "");
    e2e::Ended run = e2e::finish(child);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(captures.has("0001.json"));
    EXPECT_FALSE(captures.has("0002.json"));
}

TEST(E2eStart, DisplaySettingThatCannotBeMetEndsBeforeTheFirstStep) {
    struct Case {
        const char* setting;
        const char* mentioned;
    };
    for (const Case& c : {Case{"TARVENOX_DISPLAY=gui", "gui"}, Case{"TARVENOX_DISPLAY=terminal", "terminal"}}) {
        SCOPED_TRACE(c.setting);
        e2e::TempFolder captures;
        e2e::Ended run = e2e::run({c.setting, "TARVENOX_CAPTURE=" + captures.path()}, "\x1b");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output, "");
        ASSERT_FALSE(run.errors.empty());
        EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;  // one line
        EXPECT_NE(run.errors.find(c.mentioned), std::string::npos);
        EXPECT_FALSE(captures.has("0001.json"));
    }
}

// Without a display the window's libraries would have their say on standard
// error as well (one of them when XDG_RUNTIME_DIR is unset): only the
// program's line may stand there.
TEST(E2eStart, WindowWithoutADisplayGivesTheProgramsLineOnly) {
    unsetenv("XDG_RUNTIME_DIR");  // the children inherit this process's environment
    e2e::Ended run = e2e::run({"TARVENOX_DISPLAY=window"}, "\x1b");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;  // one line
    EXPECT_EQ(run.errors.rfind("tarvenox: TARVENOX_DISPLAY=window: ", 0), 0u) << run.errors;
}

TEST(E2eStart, WithoutAnySettingAndNoTerminalItRunsHeadless) {
    e2e::Ended run = e2e::run({}, "\x1b");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
}

// --help and --version alone answer on standard output and end before
// anything else: no echo, no display (one that cannot open would fail), no
// capture.
TEST(E2eStart, HelpOrVersionAloneAnswersAndEnds) {
    struct Case {
        const char* argument;
        const char* wanted;
    };
    for (const Case& c : {Case{"--help", "Usage: tarvenox [/L | /8]\n"}, Case{"--version", "tarvenox 1.50\n"}}) {
        SCOPED_TRACE(c.argument);
        e2e::TempFolder captures;
        e2e::Ended run = e2e::run(
            {"TARVENOX_DISPLAY=terminal", "NO87=soft", "TARVENOX_CAPTURE=" + captures.path()}, "\x1b", {c.argument});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output.rfind(c.wanted, 0), 0u) << run.output;
        EXPECT_EQ(run.errors, "");
        EXPECT_FALSE(captures.has("0001.json"));
    }
    const std::string usage = e2e::run({}, "", {"--help"}).output;
    for (const char* named : {"/L", "/8", "NO87", "TARVENOX_DISPLAY", "TARVENOX_SCALE", "TARVENOX_CAPTURE",
                              "TARVENOX_REPORT", "NO_COLOR", "Return", "Escape", "man tarvenox"})
        EXPECT_NE(usage.find(named), std::string::npos) << named;
}

// An answer that cannot be written (a full disk) ends the program with 1
// and is named on standard error.
TEST(E2eStart, AnAnswerThatCannotBeWrittenEndsWith1) {
    for (const char* argument : {"--help", "--version"}) {
        SCOPED_TRACE(argument);
        e2e::TempFolder folder;
        const int status = std::system((std::string(TARVENOX_BINARY) + " " + argument + " >/dev/full 2>" +
                                        folder.file("errors")).c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(e2e::readFile(folder.file("errors")), "tarvenox: cannot write to standard output: No space left on device\n");
    }
}

TEST(E2eStart, EveryOtherCommandLineIsACommandTail) {
    const std::vector<std::vector<std::string>> lines = {
        {"--help", "x"}, {"--version", "--help"}, {"--HELP"}, {" --help"}, {"--help "}, {"-h"}, {"/8", "--help"}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line[0]);
        e2e::TempFolder captures;
        e2e::Ended run = e2e::run({headless, "TARVENOX_CAPTURE=" + captures.path()}, "\x1b", line);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, "");
        EXPECT_TRUE(captures.has("0001.json"));  // the main screen
    }
}

}  // namespace

// SPDX-License-Identifier: MIT
// A crash while the terminal is in raw mode gives the terminal back and
// shuts the presenter down before the crash takes its normal course.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

#include "platform/capture/capture.h"
#include "platform/ending/ways_out.h"
#include "platform/keyboard/key_source.h"
#include "platform/keyboard/keyboard.h"
#include "platform/machine/presenter.h"
#include "platform/machine/signals.h"
#include "platform/machine/streams.h"
#include "platform/report/result_report.h"
#include "platform/screen/screen_model.h"
#include "support/child_process.h"

namespace tarvenox {
namespace {

// Reports what the crash path did to it through a pipe the test reads:
// suspend (the terminal's screen back) is for a signal handler; shutdown and
// the destructor (which frees) are not.
struct WatchedPresenter : Presenter {
    explicit WatchedPresenter(int fd) : report(fd) {}
    ~WatchedPresenter() override { (void)!write(report, "D", 1); }
    void service() override {}
    void shutdown() override { (void)!write(report, "S", 1); }
    void suspend() override { (void)!write(report, "G", 1); }
    int report;
};

void crashWhileRaw(int terminal, int report, int signalNumber) {
    installSignalHandlers();
    installWaysOut();
    setPresenter(std::make_unique<WatchedPresenter>(report));
    setProgramStreams(terminal, terminal);
    chooseKeySource();
    pollKey();  // raw mode on
    termios settings{};
    tcgetattr(terminal, &settings);
    if (settings.c_lflag & ECHO) _exit(3);
    raise(signalNumber);
    _exit(4);
}

TEST(CrashRestore, TerminalIsGivenBackAndTheSignalTakesItsCourse) {
    for (int signalNumber : {SIGSEGV, SIGABRT, SIGFPE}) {
        SCOPED_TRACE(strsignal(signalNumber));
        int master = -1, slave = -1, report[2];
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(pipe(report), 0);
        EXPECT_EXIT(crashWhileRaw(slave, report[1], signalNumber), ::testing::KilledBySignal(signalNumber), "");
        close(report[1]);
        char seen[8] = {};
        EXPECT_EQ(read(report[0], seen, sizeof seen), 1);
        EXPECT_EQ(seen[0], 'G') << "the screen given back, nothing shut down or freed";
        close(report[0]);
        termios settings{};
        ASSERT_EQ(tcgetattr(slave, &settings), 0);
        EXPECT_TRUE(settings.c_lflag & ECHO);
        EXPECT_TRUE(settings.c_lflag & ICANON);
        close(master);
        close(slave);
    }
}

// Each signal whose default ends the process takes the crash path too.
TEST(CrashRestore, EverySignalThatEndsTheProcessGivesTheTerminalBack) {
    for (int signalNumber : {SIGUSR1, SIGALRM, SIGXCPU, SIGTRAP, SIGRTMIN + 3}) {
        SCOPED_TRACE(strsignal(signalNumber));
        int master = -1, slave = -1, report[2];
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(pipe(report), 0);
        EXPECT_EXIT(crashWhileRaw(slave, report[1], signalNumber), ::testing::KilledBySignal(signalNumber), "");
        close(report[1]);
        char seen = 0;
        EXPECT_EQ(read(report[0], &seen, 1), 1);
        EXPECT_EQ(seen, 'G');
        close(report[0]);
        termios settings{};
        ASSERT_EQ(tcgetattr(slave, &settings), 0);
        EXPECT_TRUE(settings.c_lflag & ECHO);
        close(master);
        close(slave);
    }
}

// A crash in the second timed test: the first test's line, made when it
// ended, is written by the crash clean-up.
void crashAfterTheFirstLine(const std::string& path) {
    installSignalHandlers();
    installWaysOut();
    initReport(path.c_str());
    TestReport line;
    line.passes = 15001;
    appendReport(line);
    raise(SIGSEGV);
    _exit(4);
}

TEST(CrashRestore, TheLinesOfTestsThatEndedAreWritten) {
    e2e::TempFolder folder;
    const std::string path = folder.file("report.json");
    EXPECT_EXIT(crashAfterTheFirstLine(path), ::testing::KilledBySignal(SIGSEGV), "");
    const std::string lines = e2e::readFile(path);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_EQ(lines.rfind("{\"time\":", 0), 0u) << lines;
    EXPECT_NE(lines.find("\"passes\":15001,"), std::string::npos) << lines;
}

// A capture cut short by a signal (here the file size limit's SIGXFSZ in
// the middle of the PNG) leaves no temporary file behind.
void killedWhileCapturing(const std::string& folder) {
    installSignalHandlers();
    installWaysOut();
    initCapture(folder.c_str());
    rlimit small{100, 100};
    setrlimit(RLIMIT_FSIZE, &small);
    captureIfChanged();
    _exit(4);
}

TEST(CrashRestore, ACaptureCutShortLeavesNoTemporaryFile) {
    e2e::TempFolder folder;
    EXPECT_EXIT(killedWhileCapturing(folder.path()), ::testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// A disk that fills up between the two files (here a file size limit that
// the PNG of the blank screen fits and its JSON does not): a capture is both
// files or neither, and no temporary file stays. (In a child process: the
// limit must not meet the test's own files.)
void captureOnAFullDisk(const std::string& folder) {
    signal(SIGXFSZ, SIG_IGN);  // the write fails (EFBIG) instead of the process ending
    resetScreenModel();
    initCapture(folder.c_str());
    const rlimit small{2000, 2000};
    setrlimit(RLIMIT_FSIZE, &small);
    captureIfChanged();
    _exit(captureEnabled() ? 1 : 0);
}

TEST(CrashRestore, AFullDiskLeavesBothCaptureFilesOrNeither) {
    e2e::TempFolder folder;
    EXPECT_EXIT(captureOnAFullDisk(folder.path()), ::testing::ExitedWithCode(0), "cannot write a capture");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace tarvenox

// A crash while the terminal is in raw mode gives the terminal back and
// shuts the presenter down before the crash takes its normal course.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "platform/ending/ways_out.h"
#include "platform/keyboard/key_source.h"
#include "platform/keyboard/keyboard.h"
#include "platform/machine/presenter.h"
#include "platform/machine/signals.h"
#include "platform/machine/streams.h"

namespace tarvenox {
namespace {

// Reports its shutdown through a pipe the test reads.
struct WatchedPresenter : Presenter {
    explicit WatchedPresenter(int fd) : report(fd) {}
    void service() override {}
    void shutdown() override { (void)!write(report, "S", 1); }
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
        char shutdownSeen = 0;
        close(report[1]);
        EXPECT_EQ(read(report[0], &shutdownSeen, 1), 1);
        EXPECT_EQ(shutdownSeen, 'S');
        close(report[0]);
        termios settings{};
        ASSERT_EQ(tcgetattr(slave, &settings), 0);
        EXPECT_TRUE(settings.c_lflag & ECHO);
        EXPECT_TRUE(settings.c_lflag & ICANON);
        close(master);
        close(slave);
    }
}

}  // namespace
}  // namespace tarvenox

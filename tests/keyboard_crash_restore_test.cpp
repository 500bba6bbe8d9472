// A crash while the terminal is in raw mode gives the terminal back before
// the crash takes its normal course.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "platform/keyboard/key_source.h"
#include "platform/keyboard/keyboard.h"
#include "platform/machine/signals.h"
#include "platform/machine/streams.h"

namespace tarvenox {
namespace {

void crashWhileRaw(int terminal, int signalNumber) {
    installSignalHandlers();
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
    for (int signalNumber : {SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(strsignal(signalNumber));
        int master = -1, slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        EXPECT_EXIT(crashWhileRaw(slave, signalNumber), ::testing::KilledBySignal(signalNumber), "");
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

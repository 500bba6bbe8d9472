// SPDX-License-Identifier: MIT
// The closing prompt on a terminal (a pseudo-terminal): it waits for one key
// without echo, a STOP only ends the wait, a hang-up or a closed presenter
// leave it out or cut it short, and the terminal is given back.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "support/way_out_fixture.h"
#include "platform/keyboard/keyboard.h"

namespace tarvenox::testing {
namespace {

using Clock = std::chrono::steady_clock;

class ClosingPrompt : public WayOutTest {
protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        installSignalHandlers();
        startProgram(slave, slave);
        pollKey();  // as the main screen's key loop would have: raw mode on
    }
    void TearDown() override {
        stopTyping();
        WayOutTest::TearDown();
        close(master);
        close(slave);
    }
    // Types '#' every 50 ms from a moment after the prompt's pause on, so
    // the first key cannot be lost to the prompt's discarding of type-ahead.
    void typeLater(std::chrono::milliseconds delay) {
        typist = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            firstKeyAt = Clock::now();
            while (!stop) {
                (void)!write(master, "#", 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    void stopTyping() {
        stop = true;
        if (typist.joinable()) typist.join();
    }
    bool terminalRestored() {
        termios settings;
        tcgetattr(slave, &settings);
        return (settings.c_lflag & ECHO) && (settings.c_lflag & ICANON) && (settings.c_lflag & ISIG);
    }

    int master = -1, slave = -1;
    std::thread typist;
    std::atomic<bool> stop{false};
    Clock::time_point firstKeyAt = Clock::time_point::max();
};

TEST_F(ClosingPrompt, WaitsForOneKeyWithoutEcho) {
    typeLater(std::chrono::milliseconds(1500));
    EXPECT_EQ(exitCodeOf([] { locate(1, 81); }), 255);
    Clock::time_point endedAt = Clock::now();
    stopTyping();
    EXPECT_GE(endedAt, firstKeyAt);  // it did not end before a key came
    EXPECT_EQ(rowText(5), "何かキーを押してください");
    EXPECT_EQ(screenModel().cursor.row, 6);
    std::string seen = drain(master);
    EXPECT_NE(seen.find("何かキーを押してください"), std::string::npos);
    EXPECT_EQ(seen.find('#'), std::string::npos) << "a key was echoed";
    EXPECT_TRUE(terminalRestored());
}

TEST_F(ClosingPrompt, BreakOnATerminalWaitsToo) {
    typeLater(std::chrono::milliseconds(1000));
    requestStop();
    EXPECT_EQ(exitCodeOf([] { checkStop(); }), 0);
    EXPECT_GE(Clock::now(), firstKeyAt);
    EXPECT_EQ(rowText(1), "*Break*");
    EXPECT_EQ(rowText(2), "何かキーを押してください");
}

TEST_F(ClosingPrompt, SignalDuringTheWaitOnlyEndsIt) {
    std::thread sender([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        kill(getpid(), SIGTERM);
    });
    int code = exitCodeOf([] { locate(1, 0); });
    sender.join();
    EXPECT_EQ(code, 255);
    EXPECT_EQ(rowText(5), "何かキーを押してください");
    EXPECT_EQ(drain(master).find("*Break*"), std::string::npos);
    EXPECT_TRUE(terminalRestored());
}

TEST_F(ClosingPrompt, StopRequestedDuringTheReportEndsThePromptAtOnce) {
    requestStop();  // not yet tested by a step when the failure comes
    EXPECT_EQ(exitCodeOf([] { locate(0, 1); }), 255);
    EXPECT_EQ(rowText(5), "何かキーを押してください");
    EXPECT_EQ(drain(master).find("*Break*"), std::string::npos);
}

TEST_F(ClosingPrompt, LeftOutAfterAHangUp) {
    hangupFlag = 1;
    EXPECT_EQ(exitCodeOf([] { locate(0, 0); }), 255);
    EXPECT_EQ(rowText(5), "");
    EXPECT_EQ(drain(master).find("何かキー"), std::string::npos);
}

TEST_F(ClosingPrompt, LeftOutWhenStandardOutputIsRedirected) {
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    setProgramStreams(slave, output[1]);
    EXPECT_EQ(exitCodeOf([] { locate(0, 1); }), 255);
    EXPECT_EQ(drain(output[0]).find("何かキー"), std::string::npos);
    close(output[0]);
    close(output[1]);
}

struct ClosedWindow : Presenter {
    void service() override {}
    void shutdown() override {}
    bool closed() const override { return true; }
    bool providesKeys() const override { return true; }
};

TEST_F(ClosingPrompt, ClosedPresenterIsNotWaitedFor) {
    setPresenter(std::make_unique<ClosedWindow>());
    chooseKeySource();
    EXPECT_EQ(exitCodeOf([] { locate(0, 1); }), 255);  // returns without a key
    EXPECT_EQ(rowText(5), "何かキーを押してください");
    EXPECT_EQ(activePresenter(), nullptr);  // shut down by the end steps
}

}  // namespace
}  // namespace tarvenox::testing

// SPDX-License-Identifier: MIT
// The terminal presenter on a pseudo-terminal: what it takes over and gives
// back, the small-window notice after a resize, and its keys.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/keyboard/type_ahead.h"
#include "platform/machine/any_key_wait.h"
#include "platform/machine/stop.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"
#include "platform/terminal/terminal_presenter.h"

namespace tarvenox {
namespace {

// Runs TerminalPresenter on an 80 x 25 pseudo-terminal and checks the bytes it writes and the keys
// it passes on. Tests change the shared screen model, call drawNow() or service(), and then
// collect the result with output(); type() sends keys the other way. output() uses up what it
// returns, so each check sees only what was written since the one before. The screen model, key
// buffer and stopFlag live outside the presenter, so SetUp() resets them for each test.
class TerminalPresenterOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        struct winsize size {};
        size.ws_col = 80;
        size.ws_row = 25;
        // The size is given at creation, so the presenter finds a window that is just large enough
        // when it opens.
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
        resetScreenModel();
        clearKeyBuffer();
        stopFlag = 0;
    }
    void TearDown() override {
        // Before the descriptors are closed: the presenter still needs the slave to give the
        // terminal back.
        presenter.reset();
        stopFlag = 0;
        clearKeyBuffer();
        // TearDown() also runs when an assertion in SetUp() fails, and the descriptors may then
        // still be -1.
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }

    void open(TerminalStyle style = TerminalStyle{ColourDepth::direct, true}) {
        TerminalPresenter::Options options;
        options.outputFd = slave;
        options.inputFd = slave;
        options.style = style;
        // The tests ask for drawing themselves, through drawNow() and service().
        options.frameClock = false;
        std::string whyNot;
        presenter = TerminalPresenter::open(options, whyNot);
        ASSERT_TRUE(presenter) << whyNot;
    }

    // Everything the presenter wrote so far.
    std::string output() {
        std::string all;
        char buffer[65536];
        while (true) {
            struct pollfd watch {master, POLLIN, 0};
            // 50 ms of silence counts as the end of the output. A check for empty output therefore
            // takes that long.
            if (poll(&watch, 1, 50) <= 0) break;
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0) break;
            all.append(buffer, static_cast<std::size_t>(got));
        }
        return all;
    }

    void type(const std::string& bytes) { ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    // service() until cond holds (the pty passes bytes on asynchronously).
    template <class Condition>
    bool serviceUntil(Condition cond) {
        // Tries for at least two seconds before giving up, and calls service() once before the
        // first look at cond.
        for (int i = 0; i < 2000; ++i) {
            presenter->service();
            if (cond()) return true;
            usleep(1000);
        }
        return false;
    }

    int master = -1, slave = -1;
    std::unique_ptr<TerminalPresenter> presenter;
};

TEST_F(TerminalPresenterOnPty, TakesOverTheTerminalAndGivesItBackOnce) {
    struct termios before {};
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    open();
    std::string shown = output();
    // Switches to the alternate screen; the next check is for hiding the cursor.
    EXPECT_NE(shown.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(shown.find("\x1b[?25l"), std::string::npos);
    struct termios raw {};
    ASSERT_EQ(tcgetattr(slave, &raw), 0);
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON), 0u);

    setScreenMode(88, 3, absent, absent, 1);
    setCursorVisible(0);
    presenter->drawNow();
    // Throws the first full frame away, so that the next output holds only the change made by
    // HELLO.
    output();
    locate(3, 20);
    setColor(6);
    printText("HELLO");
    presenter->drawNow();
    shown = output();
    // locate(3, 20) is row 3, column 20, in the same order as in the escape sequence. The text
    // must follow the cursor move directly.
    EXPECT_NE(shown.find("\x1b[3;20HHELLO"), std::string::npos);
    EXPECT_NE(shown.find("38;2;255;255;0"), std::string::npos);  // text colour 6: yellow

    // Nothing changed: nothing written.
    presenter->drawNow();
    EXPECT_EQ(output(), "");

    presenter->shutdown();
    shown = output();
    EXPECT_NE(shown.find("\x1b[?25h"), std::string::npos);
    EXPECT_NE(shown.find("\x1b[?1049l"), std::string::npos);
    struct termios after {};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    // Neither a second shutdown() nor the destructor may write the closing sequences again, as
    // they would disturb whatever uses the terminal next.
    presenter->shutdown();
    presenter.reset();
    EXPECT_EQ(output(), "");
}

TEST_F(TerminalPresenterOnPty, NoticeWhileTooSmallThenTheScreenAgain) {
    open();
    setScreenMode(88, 3, absent, absent, 1);
    locate(1, 60);
    printText("TARVENOX");
    presenter->drawNow();
    output();

    struct winsize small {};
    small.ws_col = 60;
    small.ws_row = 20;
    // The kernel sends SIGWINCH only to the foreground process group of this pty, and openpty()
    // does not make it the test's controlling terminal. The test therefore raises the signal
    // itself.
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &small), 0);
    raise(SIGWINCH);
    presenter->service();
    std::string shown = output();
    EXPECT_NE(shown.find(smallTerminalNotice(60, 20)), std::string::npos) << shown;
    EXPECT_EQ(shown.find("TARVENOX"), std::string::npos);
    // While too small, changes wait.
    locate(2, 1);
    printText("LATER");
    presenter->drawNow();
    EXPECT_EQ(output(), "");
    // The closing prompt's wait, hidden by the notice, is said in it.
    setAnyKeyWait(true);
    presenter->service();
    shown = output();
    // Cleared before the next service(), which must then write the notice again without its second
    // line.
    setAnyKeyWait(false);
    EXPECT_NE(shown.find(smallTerminalNotice(60, 20)), std::string::npos) << shown;
    EXPECT_NE(shown.find("The program waits: press any key to end it"), std::string::npos) << shown;
    presenter->service();
    shown = output();
    EXPECT_NE(shown.find(smallTerminalNotice(60, 20)), std::string::npos) << shown;
    EXPECT_EQ(shown.find("waits"), std::string::npos) << shown;

    struct winsize large {};
    large.ws_col = 100;
    large.ws_row = 30;
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &large), 0);
    raise(SIGWINCH);
    // drawNow() alone must take up the new size. The whole screen is written again, including
    // LATER, which was printed while the notice covered it.
    presenter->drawNow();
    shown = output();
    EXPECT_NE(shown.find("TARVENOX"), std::string::npos);
    EXPECT_NE(shown.find("LATER"), std::string::npos);
}

TEST(TerminalNotice, FitsTheWindow) {
    EXPECT_EQ(smallTerminalNotice(60, 20), "Enlarge the window to 80 x 25 or more (now 60 x 20)");
    // The notice is longer than 20 characters and is cut to the window's width, so that it does
    // not wrap.
    EXPECT_EQ(smallTerminalNotice(20, 5).size(), 20u);
    EXPECT_EQ(smallTerminalNotice(60, 20, true),
              "Enlarge the window to 80 x 25 or more (now 60 x 20)\r\nThe program waits: press any key to end it");
    // Each of the two lines is cut to 20 characters on its own; the line break between them does
    // not count.
    EXPECT_EQ(smallTerminalNotice(20, 5, true), "Enlarge the window t\r\nThe program waits: p");
}

TEST_F(TerminalPresenterOnPty, KeysToTheBufferStopToTheFlag) {
    open();
    EXPECT_TRUE(presenter->providesKeys());
    type("a\x1b[A");
    KeyText first, second;
    // Each round takes at most one key, and second is filled only after first, so this also checks
    // the order in the buffer.
    ASSERT_TRUE(serviceUntil([&] {
        if (first.empty()) first = takeBufferedKey();
        else if (second.empty()) second = takeBufferedKey();
        return !second.empty();
    }));
    EXPECT_EQ(first, singleKey('a'));
    EXPECT_EQ(second, extendedKey(72));

    // With keys passed on no more, STOP still is.
    presenter->setKeysEnabled(false);
    EXPECT_FALSE(presenter->providesKeys());
    // The b goes ahead of the STOP byte. Once stopFlag is set, b has been read as well, so an
    // empty buffer means it was dropped and not that it is still on its way.
    type("b\x1c");
    ASSERT_TRUE(serviceUntil([] { return stopFlag != 0; }));
    EXPECT_TRUE(takeBufferedKey().empty());
}

TEST_F(TerminalPresenterOnPty, RefusesWhatIsNoTerminal) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    TerminalPresenter::Options options;
    // The write end of a pipe can take output but is no terminal, so open() must return no
    // presenter and give a reason in whyNot.
    options.outputFd = fds[1];
    options.frameClock = false;
    std::string whyNot;
    EXPECT_FALSE(TerminalPresenter::open(options, whyNot));
    EXPECT_FALSE(whyNot.empty());
    close(fds[0]);
    close(fds[1]);
}

}  // namespace
}  // namespace tarvenox

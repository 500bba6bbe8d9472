// SPDX-License-Identifier: MIT
// The window presenter under SDL's offscreen (or dummy) video driver: what it
// presents, read back from the renderer, and what it does with its events.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/keyboard/keyboard.h"
#include "platform/machine/presenter.h"
#include "platform/machine/signals.h"
#include "platform/machine/stop.h"
#include "platform/screen/compose.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"
#include "platform/window/window_copy.h"
#include "platform/window/window_presenter.h"
#include "platform/window/window_test_hooks.h"

namespace tarvenox {
namespace {

namespace fs = std::filesystem;

// A screen that shows every graphics colour, every text colour, reversed and
// blinking text, and a double-width character.
void drawTestScreen() {
    setScreenMode(88, 3, absent, absent, 1);
    clearScreen();
    // Sixteen bars 40 pixels wide lie side by side: colour 0 covers columns 0 to 39 and colour 15
    // covers 600 to 639, so no column of the drawing is left out.
    for (int colour = 0; colour < 16; ++colour) {
        const auto x = static_cast<std::int16_t>(colour * 40);
        fillBox(x, 0, static_cast<std::int16_t>(x + 39), 399, static_cast<std::int16_t>(colour));
    }
    // The eight text colours go on rows 2 to 9, on top of the bars, so the comparison also covers
    // text laid over graphics.
    for (int colour = 0; colour < 8; ++colour) {
        locate(static_cast<std::int16_t>(2 + colour), 3);
        setColor(static_cast<std::int16_t>(colour));
        printText("TARVENOX 0123 \x91\xAA");
    }
    locate(12, 10);
    setColor(3, 6);
    printText("Reversed");
    locate(14, 10);
    // The blinking text makes the lit and the dark frame differ. expectBlocksEqualFrame insists on
    // that difference before it compares anything.
    setColor(26);
    printText("Blinking");
}

// The reference picture: the current screen composed into a plain buffer without a window, three
// bytes to a pixel, for the blink phase asked for.
std::vector<std::uint8_t> composed(bool blinkLit) {
    std::vector<std::uint8_t> frame(frameBytes);
    composeFrame(screenModel(), blinkLit, frame.data());
    return frame;
}

class WindowPresenterTest : public ::testing::Test {
protected:
    // When open() fails here, its fatal failure keeps the test body from running with a null
    // presenter.
    void SetUp() override { open(); }
    // Both drivers draw into memory. The dummy one with SDL's own renderer
    // comes first: offscreen loads a GL driver whose unloaded allocations the
    // leak checker cannot tell from ours.
    void open() {
        for (const char* driver : {"dummy", "offscreen"}) {
            // SDL reads this variable when its video part starts, so it must be set before
            // WindowPresenter::open.
            setenv("SDL_VIDEODRIVER", driver, 1);
            options.videoDriver = driver;
            std::string whyNot;
            presenter = WindowPresenter::open(options, whyNot);
            if (presenter) break;
            reasons += std::string(driver) + ": " + whyNot + "; ";
        }
        ASSERT_TRUE(presenter) << reasons;
        // The stop flag and the typed keys live outside the presenter. They are cleared here and
        // in TearDown so that one test's Pause or close does not count in the next.
        stopFlag = 0;
        discardTypeAhead();
    }
    void TearDown() override {
        // The presenter is null when neither driver opened, and TearDown runs even then.
        if (presenter) presenter->shutdown();
        unsetenv("SDL_VIDEODRIVER");
        stopFlag = 0;
        discardTypeAhead();
    }

    // The pushed events reach the window's thread; their keys then reach pollKey.
    void handleEvents() {
        WindowTestHooks::settle(*presenter);
        presenter->service();
    }

    WindowPresenter::Options options{2, false};
    std::unique_ptr<WindowPresenter> presenter;
    std::string reasons;
};

// Every scale x scale block of the read-back picture is one pixel of the
// composed frame: no filtering, no palette or channel mix-up, no offset.
void expectBlocksEqualFrame(WindowPresenter& window, int scale) {
    drawTestScreen();
    const auto lit = composed(true), dark = composed(false);
    ASSERT_NE(lit, dark) << "the test screen must blink";
    for (bool blinkLit : {true, false}) {
        std::vector<std::uint8_t> shown;
        int width = 0, height = 0;
        ASSERT_TRUE(WindowTestHooks::readBack(window, blinkLit, shown, width, height));
        ASSERT_EQ(width, screenWidth * scale);
        ASSERT_EQ(height, screenHeight * scale);
        const auto& frame = blinkLit ? lit : dark;
        long wrong = 0;
        for (int y = 0; y < height && wrong < 5; ++y) {
            for (int x = 0; x < width && wrong < 5; ++x) {
                const std::uint8_t* got = &shown[(static_cast<std::size_t>(y) * width + x) * 3];
                const std::uint8_t* want = &frame[(static_cast<std::size_t>(y / scale) * screenWidth + x / scale) * 3];
                if (std::memcmp(got, want, 3) != 0) {
                    ++wrong;
                    ADD_FAILURE() << "scale " << scale << (blinkLit ? " lit" : " dark") << " at (" << x << ", " << y
                                  << "): " << int(got[0]) << "," << int(got[1]) << "," << int(got[2])
                                  << " instead of " << int(want[0]) << "," << int(want[1]) << "," << int(want[2]);
                }
            }
        }
    }
}

TEST_F(WindowPresenterTest, PresentsTheFrameInWholeBlocksAtScale2) {
    EXPECT_EQ(presenter->scale(), 2);
    expectBlocksEqualFrame(*presenter, 2);
}

TEST_F(WindowPresenterTest, PresentsTheFrameInWholeBlocksAtScale3) {
    // The window from SetUp goes first; TearDown later shuts down the one opened here.
    presenter->shutdown();
    options.scale = 3;
    open();
    EXPECT_EQ(presenter->scale(), 3);
    expectBlocksEqualFrame(*presenter, 3);
}

// Only the fields set here differ from zero. SDL_PushEvent copies the event into its queue, so a
// local one will do.
void pushKey(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

void pushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event starts zeroed and at most size - 1 bytes are copied, so the text always ends in a
    // null byte; longer text is cut.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
}

void pushClose() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
    // Cleared before reuse so that no window field is left in the union under the quit event.
    event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// Five events make four keys: "a" comes from its text event, Return and Shift+F1 have no text and
// come from their key events, and U+6E2C becomes the byte pair 0x91 0xAA.
TEST_F(WindowPresenterTest, PassesKeysOnInTheOrderTyped) {
    EXPECT_TRUE(presenter->providesKeys());
    pushText("a");
    pushKey(SDL_SCANCODE_A);  // the key event of the same key adds nothing
    pushKey(SDL_SCANCODE_RETURN);
    pushText("\xE6\xB8\xAC");  // U+6E2C
    pushKey(SDL_SCANCODE_F1, KMOD_LSHIFT);
    handleEvents();
    EXPECT_EQ(pollKey(), singleKey('a'));
    EXPECT_EQ(pollKey(), singleKey(13));
    EXPECT_EQ(pollKey(), doubleKey(0x91, 0xAA));
    EXPECT_EQ(pollKey(), extendedKey(84));
    // A key here would mean that the key event for A had been counted besides its text.
    EXPECT_TRUE(pollKey().empty());
    EXPECT_EQ(stopFlag, 0);
}

TEST_F(WindowPresenterTest, WithKeysOffOnlyStopAndCloseGetThrough) {
    presenter->setKeysEnabled(false);
    EXPECT_FALSE(presenter->providesKeys());
    pushText("x");
    pushKey(SDL_SCANCODE_ESCAPE);
    handleEvents();
    EXPECT_TRUE(pollKey().empty());
    EXPECT_EQ(stopFlag, 0);
    // Pause is sent in a second round, after stopFlag was seen to be 0, so the stop can come only
    // from Pause and not from the Escape before it.
    pushKey(SDL_SCANCODE_PAUSE);
    handleEvents();
    EXPECT_EQ(stopFlag, 1);
    EXPECT_FALSE(presenter->closed());
}

TEST_F(WindowPresenterTest, TheCloseButtonStopsOnceAndMarksTheWindowClosed) {
    pushClose();  // SDL follows the close of the last window with a quit event
    handleEvents();
    EXPECT_EQ(stopFlag, 1);
    EXPECT_TRUE(presenter->closed());
    EXPECT_FALSE(presenter->providesKeys());
    // Reset by hand, as otherwise a second stop could not be told from the first.
    stopFlag = 0;
    pushClose();
    pushText("a");
    handleEvents();
    EXPECT_EQ(stopFlag, 0) << "one STOP for one close";
    EXPECT_TRUE(pollKey().empty()) << "no keys from a closed window";
}

TEST_F(WindowPresenterTest, AltEnterTogglesFullScreenWithoutAReturn) {
    pushKey(SDL_SCANCODE_RETURN, KMOD_LALT);
    handleEvents();
    EXPECT_TRUE(WindowTestHooks::fullScreen(*presenter));
    EXPECT_TRUE(pollKey().empty());
    pushKey(SDL_SCANCODE_KP_ENTER, KMOD_RALT);
    handleEvents();
    EXPECT_FALSE(WindowTestHooks::fullScreen(*presenter));
    // The picture keeps its whole-number scale in full screen too.
    WindowTestHooks::apply(*presenter, {WindowAction::Kind::toggleFullScreen, {}});
    drawTestScreen();
    std::vector<std::uint8_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(WindowTestHooks::readBack(*presenter, true, shown, width, height));
    EXPECT_EQ(width % screenWidth, 0);
    EXPECT_EQ(height % screenHeight, 0);
    EXPECT_EQ(width / screenWidth, height / screenHeight);
}

TEST_F(WindowPresenterTest, PrintScreenWritesTheComposedScreenIntoTheCaptureFolder) {
    const fs::path folder = fs::temp_directory_path() / ("tarvenox-copy-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    presenter->shutdown();
    options.copyFolder = folder.string();
    open();
    drawTestScreen();
    pushKey(SDL_SCANCODE_PRINTSCREEN);
    handleEvents();
    WindowTestHooks::apply(*presenter, {WindowAction::Kind::copyScreen, {}});  // a second copy in the same moment
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    fs::remove_all(folder);
    ASSERT_EQ(names.size(), 2u) << "the second copy must not overwrite the first";
    for (const std::string& name : names) {
        EXPECT_EQ(name.rfind("tarvenox-", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".png") << name;
    }
}

TEST(WindowCopy, NamesTheFileByTheLocalTime) {
    // The name is in local time, so the zone is pinned, and tzset makes the C library take it up.
    // The 3723 seconds are 1 h 2 min 3 s, giving 010203, and 45,000,000 ns give 045.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(copyFileName({1797811200 + 3723, 45'000'000}), "tarvenox-20261221-010203-045.png");
}

TEST(WindowOpen, ABadScaleGivesOneLineAndTheDefault) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowPresenter::Options options{0, false};
    options.scaleSetting = "junk";
    options.videoDriver = "dummy";
    testing::internal::CaptureStderr();
    std::string whyNot;
    auto presenter = WindowPresenter::open(options, whyNot);
    // The capture ends before any assertion can leave the test. The whole text is compared below,
    // so a second line from any source fails too.
    const std::string errors = testing::internal::GetCapturedStderr();
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(presenter) << whyNot;
    EXPECT_GE(presenter->scale(), 1);
    // The default is not fixed here, so the expected line takes the number from the presenter
    // itself.
    EXPECT_EQ(errors, "tarvenox: TARVENOX_SCALE=\"junk\" is not a whole number from 1 to 32; using " +
                          std::to_string(presenter->scale()) + "\n");
}

// The kernel's id of the window's thread (named tarvenox-window); 0 if none.
pid_t windowThreadId() {
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "tarvenox-window") return std::stoi(task.path().filename().string());
    }
    return 0;
}

std::unique_ptr<WindowPresenter> dummyWindow() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowPresenter::Options options{1, false};
    options.videoDriver = "dummy";
    std::string whyNot;
    return WindowPresenter::open(options, whyNot);
}

// The presenter ends from whichever thread ends it: a crash on the window's
// own thread takes its normal course (no abort from a thread that cannot
// join itself), the process's exit shuts it down, and so does another thread.
TEST(WindowEnds, FromItsOwnThreadAtExitAndFromAnotherThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#ifndef __SANITIZE_THREAD__
    // A fault synchronises nothing: the clean-up reads the presenter slot on
    // the faulting thread, which the thread sanitizer rightly reports.
    EXPECT_EXIT(
        {
            installSignalHandlers();
            setPresenter(dummyWindow());
            const pid_t window = windowThreadId();
            if (activePresenter() == nullptr || window == 0) std::_Exit(2);
            syscall(SYS_tgkill, getpid(), window, SIGSEGV);
            for (;;) pause();
        },
        testing::KilledBySignal(SIGSEGV), "");
#endif
    EXPECT_EXIT(
        {
            setPresenter(dummyWindow());
            if (activePresenter() == nullptr) std::_Exit(2);
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
    std::unique_ptr<WindowPresenter> presenter = dummyWindow();
    ASSERT_TRUE(presenter);
    std::thread([&] { presenter.reset(); }).join();
    EXPECT_EQ(windowThreadId(), 0);
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace tarvenox

// SPDX-License-Identifier: MIT
// The window in a real X server (Xvfb through xvfb-run): its picture against
// the headless capture of the same screen, and the ways the program ends.
#include <dlfcn.h>
#include <fcntl.h>
#include <png.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: its macros (None, Bool, Status) would break the test framework's headers.
#include <X11/Xlib.h>
#include "support/png_reader.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using e2e::Image;

std::optional<Image> readPng(const fs::path& path) {
    Image image = e2e::readPng(path.string());
    // A file that cannot be decoded becomes nullopt, the same answer readXwd gives, so callers
    // test both in one way.
    if (!image.ok()) return std::nullopt;
    return image;
}

// An XWD window dump of a 24- or 32-bit visual. The header and colour map are
// written most significant byte first; the pixels in the dump's byte order.
// The dump is read here rather than through xwdtopnm, which mistakes the
// byte order of these dumps.
std::optional<Image> readXwd(const fs::path& path) {
    // A file that cannot be opened yields no bytes and is turned away by the size check below.
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The reader does no bounds check of its own. It may be called only after the check for 100
    // bytes; the furthest header field starts at 76.
    auto card32 = [&](std::size_t at) -> std::uint32_t {
        return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 | std::uint32_t(data[at + 2]) << 8 |
               data[at + 3];
    };
    if (data.size() < 100) return std::nullopt;
    const std::uint32_t headerSize = card32(0), format = card32(8), width = card32(16), height = card32(20),
                        byteOrder = card32(28), bitsPerPixel = card32(44), bytesPerLine = card32(48),
                        visualClass = card32(52), colours = card32(76);
    const std::uint32_t masks[3] = {card32(56), card32(60), card32(64)};
    const bool directColour = visualClass == 5;  // else TrueColor (4)
    // headerSize covers the fixed fields and the window name after them, so the colour map starts
    // there, with 12 bytes to an entry. A header of 109 bytes and 256 colours put the pixels at
    // 109 + 3072 = 3181.
    const std::size_t mapAt = headerSize, pixelsAt = headerSize + std::size_t(colours) * 12;
    // Only format 2 (ZPixmap) keeps each pixel's bytes together, as the loop below expects. The
    // last term makes sure that height rows of bytesPerLine bytes are there, because the loop
    // indexes without checking.
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || (visualClass != 4 && !directColour) ||
        data.size() < pixelsAt + std::size_t(bytesPerLine) * height)
        return std::nullopt;
    Image image{static_cast<int>(width), static_cast<int>(height), {}};
    image.rgb.resize(std::size_t(width) * height * 3);
    const std::size_t bytes = bitsPerPixel / 8;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Rows are stepped by bytesPerLine and not by width times bytes, since a row may end
            // in padding.
            const unsigned char* p = &data[pixelsAt + std::size_t(y) * bytesPerLine + x * bytes];
            std::uint32_t pixel = 0;
            // Byte order 0 puts the least significant byte first. The bytes 10 20 30 00 (hex) then
            // make 0x00302010; in the other order they make 0x10203000.
            for (std::size_t i = 0; i < bytes; ++i)
                pixel |= std::uint32_t(p[i]) << (8 * (byteOrder == 0 ? i : bytes - 1 - i));
            for (int channel = 0; channel < 3; ++channel) {
                const std::uint32_t mask = masks[channel];
                // The lowest set bit of the mask tells how far to shift: with mask 0xFF0000 the
                // shift is 16, and pixel 0x123456 gives 0x12.
                const int shift = __builtin_ctz(mask);
                std::uint32_t value = (pixel & mask) >> shift;
                // A DirectColor value goes through its colour map entry.
                if (directColour && value < colours) {
                    // An entry holds a 4-byte pixel value and then red, green and blue with 2
                    // bytes each. Green (channel 1) of entry 5 is therefore at mapAt + 60 + 4 + 2.
                    const std::size_t entry = mapAt + value * 12 + 4 + 2 * channel;
                    // Map values have 16 bits; the high byte is the 8-bit colour.
                    value = (std::uint32_t(data[entry]) << 8 | data[entry + 1]) >> 8;
                } else {
                    // Stretches a channel of any width to 0 to 255. An 8-bit channel stays as it
                    // is; in a 5-bit one, 31 becomes 255 and 16 becomes 131.
                    value = value * 255 / (mask >> shift);
                }
                image.rgb[(std::size_t(y) * width + x) * 3 + channel] = static_cast<unsigned char>(value);
            }
        }
    }
    return image;
}

// Empty when the window shows the capture enlarged by scale; else where not.
std::string compareScaled(const Image& window, const Image& frame, int scale) {
    // The sizes must agree before the loops run, because the frame is indexed by window
    // coordinates divided by scale.
    if (window.width != frame.width * scale || window.height != frame.height * scale) {
        return "window is " + std::to_string(window.width) + "x" + std::to_string(window.height) + ", expected " +
               std::to_string(frame.width * scale) + "x" + std::to_string(frame.height * scale);
    }
    // All differing pixels are counted, but only the first is described: the count tells a stray
    // pixel from a wrong picture, and the position shows where to look.
    long wrong = 0;
    std::string first;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const unsigned char* got = &window.rgb[(static_cast<std::size_t>(y) * window.width + x) * 3];
            const unsigned char* want =
                &frame.rgb[(static_cast<std::size_t>(y / scale) * frame.width + x / scale) * 3];
            if (got[0] == want[0] && got[1] == want[1] && got[2] == want[2]) continue;
            if (wrong++ == 0) {
                std::ostringstream where;
                where << "first difference at window (" << x << ", " << y << "): " << int(got[0]) << ","
                      << int(got[1]) << "," << int(got[2]) << " instead of " << int(want[0]) << "," << int(want[1])
                      << "," << int(want[2]);
                first = where.str();
            }
        }
    }
    return wrong == 0 ? "" : std::to_string(wrong) + " pixels differ; " + first;
}

// The part of an image at (left, top) of the given size.
Image cropped(const Image& image, int left, int top, int width, int height) {
    Image part{width, height, {}};
    part.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        std::copy_n(&image.rgb[(static_cast<std::size_t>(top + y) * image.width + left) * 3], width * 3,
                    &part.rgb[static_cast<std::size_t>(y) * width * 3]);
    return part;
}

// True when every pixel outside the rectangle is black.
bool blackAround(const Image& image, int left, int top, int width, int height) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (x >= left && x < left + width && y >= top && y < top + height) continue;
            const unsigned char* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            if (p[0] != 0 || p[1] != 0 || p[2] != 0) return false;
        }
    return true;
}

bool haveTool(const char* name) {
    // The shell exits with 0 only when it finds the tool. The name goes in unquoted, so it must be
    // a plain word.
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote in the text closes them, adds an
    // escaped quote and opens them again: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Standard output of a shell command (its exit status in status).
std::string runCommand(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    // This is the raw wait status, not the exit code. Zero means success; any other value needs
    // the WIFEXITED macros.
    const int result = pclose(pipe);
    if (status != nullptr) *status = result;
    return output;
}

// What a window manager's close button sends: WM_DELETE_WINDOW. libX11 is
// loaded at run time so that only this test needs it.
bool askToClose(const std::string& display, unsigned long window) {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr) return false;
    // The types come from Xlib.h, but each function is looked up by name, so nothing links against
    // libX11. A missing library or function makes the result false.
    auto openDisplay = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(x11, "XInternAtom"));
    auto sendEvent = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(x11, "XSendEvent"));
    auto sync = reinterpret_cast<int (*)(Display*, Bool)>(dlsym(x11, "XSync"));
    auto closeDisplay = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
    bool sent = false;
    if (openDisplay && internAtom && sendEvent && sync && closeDisplay) {
        // This is a connection of the test's own, apart from the program's. It gets in through the
        // XAUTHORITY that SetUpTestSuite puts into the environment.
        if (Display* connection = openDisplay(display.c_str())) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = internAtom(connection, "WM_PROTOCOLS", False);
            // Format 32 means that the data is read as longs: the first is the protocol asked for,
            // the second a time stamp.
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(internAtom(connection, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            // With an empty event mask the server delivers the event to the client that created
            // the window, which is the program under test.
            sent = sendEvent(connection, window, False, NoEventMask, &event) != 0;
            // Waits until the server has processed the request, before the connection and then the
            // library go away.
            sync(connection, False);
            closeDisplay(connection);
        }
    }
    dlclose(x11);
    return sent;
}

// code means something only when exited is true. A program ended by a signal, or killed at the
// time limit, leaves exited false and code -1.
struct Ending {
    bool exited = false;
    int code = -1;
    std::string output;
};

// One run of the program with standard input on /dev/null (not redirected:
// keys come from the window) and standard output in a pipe, or on a terminal
// where the closing prompt would wait for a key.
class ProgramRun {
public:
    enum class Output { pipe, terminal };

    ProgramRun(std::vector<std::pair<std::string, std::string>> environment, Output to = Output::pipe) {
        int fds[2];
        // Either call leaves the test's end in fds[0] and the program's end in fds[1], so the rest
        // is the same for both. On failure pid stays -1 and started() is false.
        if (to == Output::pipe ? pipe(fds) != 0 : openpty(&fds[0], &fds[1], nullptr, nullptr, nullptr) != 0) return;
        pid = fork();
        if (pid == 0) {
            setpgid(0, 0);
            const int nullInput = open("/dev/null", O_RDONLY);
            dup2(nullInput, 0);
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            // Settings from the tester's own shell are removed first, and the wanted ones are
            // added after that; in the other order they would be lost.
            unsetenv("TARVENOX_DISPLAY");
            unsetenv("TARVENOX_SCALE");
            unsetenv("TARVENOX_CAPTURE");
            for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
            execl(TARVENOX_BINARY, TARVENOX_BINARY, static_cast<char*>(nullptr));
            // Reached only when the program could not be started; waitForEnd then reports exit
            // code 127. _exit skips the exit handlers and buffers inherited from the test process.
            _exit(127);
        }
        close(fds[1]);
        output = fds[0];
        // Reading must not block: waitForEnd takes what is there and goes on to look at the
        // process and the clock.
        fcntl(output, F_SETFL, O_NONBLOCK);
    }
    ~ProgramRun() {
        // Runs when a failed assertion left the test before waitForEnd. Once the process has been
        // waited for, ended keeps the signal from going to a number that the system may have given
        // to another process.
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (output >= 0) close(output);
    }

    bool started() const { return pid > 0; }
    pid_t id() const { return pid; }

    // The end within the limit; a program still running then is killed.
    Ending waitForEnd(std::chrono::seconds limit) {
        Ending ending;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        for (;;) {
            // Emptied on each round, since a program that fills the pipe would block in its write
            // and never end.
            drain();
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ended = true;
                ending.output = collected;
                return ending;  // exited stays false
            }
            std::this_thread::sleep_for(20ms);
        }
        ended = true;
        // Once more after the end, for what was written between the last drain and the exit.
        drain();
        ending.exited = WIFEXITED(status);
        ending.code = ending.exited ? WEXITSTATUS(status) : -1;
        ending.output = collected;
        return ending;
    }

private:
    // Stops when nothing is waiting, at the end of the pipe, or at the read error a terminal gives
    // once the program's side is closed.
    void drain() {
        char buffer[4096];
        ssize_t n;
        while ((n = read(output, buffer, sizeof buffer)) > 0) collected.append(buffer, static_cast<std::size_t>(n));
    }

    pid_t pid = -1;
    int output = -1;
    bool ended = false;
    std::string collected;
};

// The X server for the whole suite. The screen is 1920 x 1240 so that the
// largest scale that fits is 3.
class WindowInX : public ::testing::Test {
protected:
    // serverRun is the xvfb-run process, a child of this one; holder is the command run under it,
    // whose end makes xvfb-run finish. Both stay -1 until they are known.
    static inline pid_t serverRun = -1;
    static inline pid_t holder = -1;
    // A missing tool skips the tests, while a server that does not start fails them; SetUp looks
    // at both before each test.
    static inline std::string skipReason, setupFailure;
    static inline std::string display, xauthority;
    static inline fs::path work;
    static inline std::optional<Image> mainScreen;

    static void SetUpTestSuite() {
        for (const char* tool : {"xvfb-run", "Xvfb", "xdotool", "xwd"}) {
            if (!haveTool(tool)) {
                skipReason = std::string(tool) + " is not installed (scripts/setup.sh installs it)";
                return;
            }
        }
        work = fs::temp_directory_path() / ("tarvenox-window-x-" + std::to_string(getpid()));
        fs::remove_all(work);
        fs::create_directories(work);
        const fs::path info = work / "server";
        serverRun = fork();
        if (serverRun == 0) {
            // The server gets its own process group, so that TearDownTestSuite can kill xvfb-run
            // and its children together.
            setpgid(0, 0);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            // -a picks a free display number. The shell writes the display, the authority file and
            // its own process id under a temporary name and renames it, so the loop below never
            // sees half a file. exec keeps that id for the sleep, which ends after an hour even if
            // nobody stops it.
            execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1920x1240x24 -nolisten tcp", "sh", "-c",
                   "printf '%s\\n%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" \"$$\" > \"$1.part\" && "
                   "mv \"$1.part\" \"$1\" && exec sleep 3600",
                   "sh", info.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!fs::exists(info) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(50ms);
        std::ifstream in(info);
        std::string holderId;
        // The lines are read in the order in which the shell printed them.
        if (!std::getline(in, display) || !std::getline(in, xauthority) || !std::getline(in, holderId)) {
            setupFailure = "xvfb-run started no X server within a minute";
            return;
        }
        holder = std::atoi(holderId.c_str());
        setenv("XAUTHORITY", xauthority.c_str(), 1);  // for this process's own connection

        // The headless capture of the main screen: the first capture, taken
        // when the key loop begins to wait for Escape.
        const fs::path captures = work / "headless";
        // The one Escape on standard input ends the run, and without DISPLAY or WAYLAND_DISPLAY no
        // window can take part. The first picture it captures is the reference for the window
        // tests.
        const std::string command = "printf '\\033' | env -u DISPLAY -u WAYLAND_DISPLAY TARVENOX_DISPLAY=none "
                                    "TARVENOX_CAPTURE=" + shellQuote(captures.string()) + " " +
                                    shellQuote(TARVENOX_BINARY) + " >/dev/null";
        // A failed run only leaves mainScreen empty. The tests that compare pictures report that;
        // the SIGTERM test runs without it.
        if (std::system(command.c_str()) == 0) mainScreen = readPng(captures / "0001.png");
    }

    static void TearDownTestSuite() {
        // Ending the holder lets xvfb-run stop its server and clean up.
        if (holder > 0) kill(holder, SIGTERM);
        if (serverRun > 0) {
            // Up to 500 rounds of 20 ms, about ten seconds, for an orderly end. When the loop has
            // already collected the process, the next waitpid returns -1 instead of 0 and nothing
            // is killed.
            for (int i = 0; i < 500 && waitpid(serverRun, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(20ms);
            if (waitpid(serverRun, nullptr, WNOHANG) == 0) {
                kill(-serverRun, SIGKILL);
                waitpid(serverRun, nullptr, 0);
            }
        }
        // work is still empty when a tool was missing, because SetUpTestSuite returned before
        // setting it.
        if (!work.empty()) fs::remove_all(work);
    }

    void SetUp() override {
        if (!skipReason.empty()) GTEST_SKIP() << skipReason;
        if (!setupFailure.empty()) FAIL() << setupFailure;
    }

    static std::string x(const std::string& command, int* status = nullptr) {
        // The assignments in front apply to one simple command only, so the second command of a
        // list or pipeline would not see them.
        return runCommand("DISPLAY=" + shellQuote(display) + " XAUTHORITY=" + shellQuote(xauthority) + " " + command,
                          status);
    }

    std::vector<std::pair<std::string, std::string>> environment(std::vector<std::pair<std::string, std::string>> more) {
        // Added last, and the child sets the variables in order, so these two win over entries of
        // the same name in more.
        more.emplace_back("DISPLAY", display);
        more.emplace_back("XAUTHORITY", xauthority);
        return more;
    }

    // The program's window once it is mapped, focused for the keys to come.
    std::string findWindow(pid_t program) {
        // --sync waits for the window to appear and timeout bounds the wait. When it runs out
        // there is no id, and the empty string goes back to the test.
        const std::string search =
            "timeout 30 xdotool search --sync --onlyvisible --pid " + std::to_string(program) + " --name '^TARVENOX$'";
        std::istringstream ids(x(search + " 2>/dev/null"));
        std::string window;
        ids >> window;
        // press() names no window: its keys go to whichever has the focus, so this must come
        // first.
        if (!window.empty()) x("timeout 10 xdotool windowfocus --sync " + window + " 2>/dev/null");
        return window;
    }

    std::optional<Image> screenshot(const std::string& window) {
        const fs::path shot = work / "window.xwd";
        int status = 0;
        x("xwd -silent -id " + window + " -out " + shellQuote(shot.string()) + " 2>/dev/null", &status);
        // A failed dump is no error yet, as expectShowsMainScreen simply tries again until its
        // time is up.
        if (status != 0) return std::nullopt;
        return readXwd(shot);
    }

    // The window shows the main screen within the limit (blinking text may
    // first have to come round to its lit phase, as in the capture).
    void expectShowsMainScreen(const std::string& window, int scale) {
        ASSERT_TRUE(mainScreen) << "no headless capture of the main screen";
        std::string difference = "no screenshot";
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto shot = screenshot(window)) {
                // Overwritten on each try, so the final message describes the last picture seen
                // and not an early, half-drawn one.
                difference = compareScaled(*shot, *mainScreen, scale);
                if (difference.empty()) return;
            }
            std::this_thread::sleep_for(100ms);
        }
        ADD_FAILURE() << "the window at scale " << scale << " never showed the captured main screen: " << difference;
    }

    void press(const std::string& key) { x("xdotool key " + key); }
};

TEST_F(WindowInX, ShowsTheCapturedScreenAtTheLargestScaleThatFitsAndEndsWithEscape) {
    // No scale is given either, so the program has to find 3 by itself: a 640 by 400 frame takes
    // 1920 by 1200 there, while 4 would need a width of 2560.
    ProgramRun run(environment({}));  // no TARVENOX_DISPLAY: the window is the default here
    ASSERT_TRUE(run.started());
    const std::string window = findWindow(run.id());
    ASSERT_FALSE(window.empty()) << "no window named TARVENOX appeared";
    EXPECT_EQ(x("xdotool getwindowname " + window), "TARVENOX\n");
    expectShowsMainScreen(window, 3);
    press("Escape");
    const Ending ending = run.waitForEnd(60s);
    EXPECT_TRUE(ending.exited) << "still running after Escape";
    EXPECT_EQ(ending.code, 0);
}

TEST_F(WindowInX, ShowsTheCapturedScreenAtTheChosenScaleAndCopiesIt) {
    const fs::path copies = work / "copies";
    fs::create_directories(copies);
    ProgramRun run(environment({{"TARVENOX_DISPLAY", "window"}, {"TARVENOX_SCALE", "2"},
                                {"TARVENOX_CAPTURE", copies.string()}}));
    ASSERT_TRUE(run.started());
    const std::string window = findWindow(run.id());
    ASSERT_FALSE(window.empty()) << "no window named TARVENOX appeared";
    expectShowsMainScreen(window, 2);

    press("Print");  // the COPY key
    std::optional<fs::path> copy;
    // The key press returns before the program has acted on it, so the folder is polled until the
    // file appears.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!copy && std::chrono::steady_clock::now() < deadline) {
        for (const auto& entry : fs::directory_iterator(copies)) {
            // The prefix tells a copy made by the key from numbered captures such as 0001.png.
            if (entry.path().filename().string().rfind("tarvenox-", 0) == 0 && entry.path().extension() == ".png")
                copy = entry.path();
        }
        if (!copy) std::this_thread::sleep_for(50ms);
    }
    // Escape goes out before the copy is checked, so the program ends in the normal way even when
    // there is none.
    press("Escape");
    const Ending ending = run.waitForEnd(60s);
    EXPECT_EQ(ending.code, 0);
    ASSERT_TRUE(copy) << "PrintScreen left no copy in TARVENOX_CAPTURE";
    const auto copied = readPng(*copy);
    ASSERT_TRUE(copied);
    // Compared at scale 1 although the window is at 2: the copy is the composed frame, not a
    // picture of the enlarged window.
    EXPECT_EQ(compareScaled(*copied, *mainScreen, 1), "");
}

// A GL context the server or the driver refuses: SDL's software renderer
// draws the same picture, and nothing ends the program early.
TEST_F(WindowInX, AFailingGlContextFallsBackToTheSoftwareRenderer) {
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"LIBGL_ALWAYS_INDIRECT", "1"}, {"LIBGL_DRIVERS_PATH", "/nonexistent"}}) {
        SCOPED_TRACE(name + "=" + value);
        ProgramRun run(environment({{"TARVENOX_DISPLAY", "window"}, {"TARVENOX_SCALE", "1"}, {name, value}}));
        ASSERT_TRUE(run.started());
        const std::string window = findWindow(run.id());
        ASSERT_FALSE(window.empty()) << "no window named TARVENOX appeared";
        expectShowsMainScreen(window, 1);
        press("Escape");
        const Ending ending = run.waitForEnd(60s);
        EXPECT_TRUE(ending.exited);
        EXPECT_EQ(ending.code, 0);
    }
}

// With no window manager (this server has none) full screen is the window
// covering the display: 1920 x 1240 here, the picture at scale 3 in the
// middle with black above and below; and back to the window as it was.
TEST_F(WindowInX, FullScreenWithoutAWindowManagerFillsTheDisplayAndComesBack) {
    ProgramRun run(environment({{"TARVENOX_DISPLAY", "window"}, {"TARVENOX_SCALE", "1"}}));
    ASSERT_TRUE(run.started());
    const std::string window = findWindow(run.id());
    ASSERT_FALSE(window.empty()) << "no window named TARVENOX appeared";
    expectShowsMainScreen(window, 1);
    ASSERT_TRUE(mainScreen);
    press("alt+Return");
    std::string difference = "no screenshot";
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!difference.empty() && std::chrono::steady_clock::now() < deadline) {
        if (auto shot = screenshot(window)) {
            if (shot->width != 1920 || shot->height != 1240) {
                difference = "the window is " + std::to_string(shot->width) + "x" + std::to_string(shot->height);
            } else if (!blackAround(*shot, 0, 20, 1920, 1200)) {
                difference = "not black around the picture";
            } else {
                difference = compareScaled(cropped(*shot, 0, 20, 1920, 1200), *mainScreen, 3);
            }
        }
        if (!difference.empty()) std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(difference, "") << "full screen";
    press("alt+Return");
    expectShowsMainScreen(window, 1);
    press("Escape");
    EXPECT_EQ(run.waitForEnd(60s).code, 0);
}

TEST_F(WindowInX, PauseBreaks) {
    ProgramRun run(environment({{"TARVENOX_DISPLAY", "window"}, {"TARVENOX_SCALE", "1"}}));
    ASSERT_TRUE(run.started());
    const std::string window = findWindow(run.id());
    ASSERT_FALSE(window.empty()) << "no window named TARVENOX appeared";
    expectShowsMainScreen(window, 1);
    press("Pause");
    const Ending ending = run.waitForEnd(60s);
    EXPECT_TRUE(ending.exited) << "still running after Pause";
    // Break counts as a normal end with code 0, so only the text in the output tells it from
    // Escape.
    EXPECT_EQ(ending.code, 0);
    EXPECT_NE(ending.output.find("*Break*"), std::string::npos) << ending.output;
}

// The preload holds every X wake-up sent to the window on another connection
// back until after the window could have been destroyed (in a sanitizer
// build it is loaded before the sanitizer's runtime, which is allowed for).
// The window's thread is woken through a pipe of its own, so no wake-up is
// on its way to the server when the window goes.
TEST_F(WindowInX, ShutdownNeverMeetsAWakeUpStillOnItsWay) {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    const std::string asan = std::string(inherited ? inherited : "") + ":verify_asan_link_order=0";
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ProgramRun program(environment({{"TARVENOX_DISPLAY", "window"}, {"TARVENOX_SCALE", "1"},
                                        {"LD_PRELOAD", TARVENOX_BUILD_DIR "/delayed_wake_preload.so"},
                                        {"ASAN_OPTIONS", asan}}));
        ASSERT_TRUE(program.started());
        const std::string window = findWindow(program.id());
        ASSERT_FALSE(window.empty()) << "no window named TARVENOX appeared";
        press("Pause");
        const Ending ending = program.waitForEnd(60s);
        EXPECT_TRUE(ending.exited) << "killed on the way out";
        EXPECT_EQ(ending.code, 0);
        EXPECT_NE(ending.output.find("*Break*"), std::string::npos) << ending.output;
    }
}

TEST_F(WindowInX, TheCloseButtonBreaksAndThePromptDoesNotWait) {
    // Standard output must be a terminal here, because only then could the closing prompt hold the
    // program up; waitForEnd would then run into its limit.
    ProgramRun run(environment({{"TARVENOX_DISPLAY", "window"}, {"TARVENOX_SCALE", "1"}}), ProgramRun::Output::terminal);
    ASSERT_TRUE(run.started());
    const std::string window = findWindow(run.id());
    ASSERT_FALSE(window.empty()) << "no window named TARVENOX appeared";
    expectShowsMainScreen(window, 1);
    // xdotool prints window ids in decimal, which std::stoul reads by default.
    ASSERT_TRUE(askToClose(display, std::stoul(window)));
    const Ending ending = run.waitForEnd(60s);
    EXPECT_TRUE(ending.exited) << "still running after the close button";
    EXPECT_EQ(ending.code, 0);
    EXPECT_NE(ending.output.find("*Break*"), std::string::npos) << ending.output;
}

TEST_F(WindowInX, SigtermEndsCleanly) {
    ProgramRun run(environment({{"TARVENOX_DISPLAY", "window"}, {"TARVENOX_SCALE", "1"}}));
    ASSERT_TRUE(run.started());
    const std::string window = findWindow(run.id());
    ASSERT_FALSE(window.empty()) << "no window named TARVENOX appeared";
    kill(run.id(), SIGTERM);
    const Ending ending = run.waitForEnd(60s);
    // With the default action for SIGTERM, WIFEXITED would be false. A true value means that the
    // program caught the signal and left by itself.
    EXPECT_TRUE(ending.exited) << "killed by the signal instead of ending";
    EXPECT_EQ(ending.code, 0);
    EXPECT_NE(ending.output.find("*Break*"), std::string::npos) << ending.output;
    // Without --sync the search returns at once, and no output means that no window of that name
    // is left.
    EXPECT_EQ(x("xdotool search --name '^TARVENOX$' 2>/dev/null"), "") << "the window outlived the program";
}

}  // namespace

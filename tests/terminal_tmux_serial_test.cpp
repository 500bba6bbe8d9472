// SPDX-License-Identifier: MIT
// The program in a real terminal: a tmux pane of its own server, read back
// with capture-pane. Every wait polls the pane until the text appears.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <memory>
#include <vector>

#include "support/tmux_server.h"

namespace {

namespace fs = std::filesystem;

using e2e::haveTmux;

std::string run(const std::string& command) { return e2e::shellOutput(command); }

// The display column (1-based) at which needle starts in a captured line,
// counting double-width characters as two; 0 when it is not there.
int columnOf(const std::string& line, const std::string& needle) {
    const std::size_t at = line.find(needle);
    if (at == std::string::npos) return 0;
    std::mbstate_t state{};
    const char* p = line.data();
    const char* end = line.data() + at;
    int column = 1;
    while (p < end) {
        wchar_t wc;
        const std::size_t n = std::mbrtowc(&wc, p, static_cast<std::size_t>(end - p), &state);
        if (n == 0 || n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
            ++p;
            ++column;
            continue;
        }
        const int w = wcwidth(wc);
        column += w < 0 ? 1 : w;
        p += n;
    }
    return column;
}

class TerminalInTmux : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
        folder = fs::temp_directory_path() / ("tarvenox-tmux-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        // A server of its own for each test; a pane whose shell died stays
        // to be read.
        server = std::make_unique<e2e::TmuxServer>(folder, "set -g remain-on-exit on\n");
    }
    void TearDown() override {
        server.reset();
        if (!folder.empty()) fs::remove_all(folder);
    }

    std::string tmux(const std::string& arguments) const { return server->command(arguments); }

    // A shell in the pane prints a line, runs the program (whose shell
    // writes its process id, then becomes the program), prints its exit code
    // and the terminal's line settings, then stays so the pane can be read.
    // environment: more NAME=value words before the program.
    void start(int columns, int rows, const std::string& environment = "") {
        std::ofstream script(folder / "pane.sh");
        script << "printf 'before the program\\n'\n"
               << "sh -c 'echo $$ > \"" << (folder / "pid").string() << "\"; TARVENOX_DISPLAY=terminal " << environment
               << " exec \"" << TARVENOX_BINARY << "\"'\n"
               << "echo \"exit code $?\"\n"
               << "echo \"terminal: $(stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e echo | tr '\\n' ' ')\"\n"
               << "sleep 600\n";
        script.close();
        ASSERT_TRUE(server->startPane(columns, rows, "LANG=C.UTF-8 sh " + (folder / "pane.sh").string()));
    }

    // An interactive shell with job control in the pane, its prompt "ready$ ".
    void startShell() {
        ASSERT_TRUE(server->startPane(80, 25, "LANG=C.UTF-8 PS1=\"ready$ \" sh -i"));
    }

    // "1" while the pane shows the alternate screen, "0" on the main one.
    std::string alternateScreen() const {
        std::string on = run(tmux("display-message -p -t pane '#{alternate_on}'"));
        while (!on.empty() && (on.back() == '\n' || on.back() == ' ')) on.pop_back();
        return on;
    }

    pid_t programPid() const {
        std::ifstream in(folder / "pid");
        pid_t pid = 0;
        in >> pid;
        return pid;
    }

    std::vector<std::string> capture() const { return server->capture(); }

    // Polls until some line contains text (up to 20 s); the lines then.
    // meanwhile, when given, runs about twice a second.
    std::vector<std::string> waitFor(const std::string& text, const std::function<void()>& meanwhile = {}) const {
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = start + std::chrono::seconds(20);
        auto nextAction = start;
        std::vector<std::string> lines;
        while (std::chrono::steady_clock::now() < deadline) {
            lines = capture();
            for (const std::string& line : lines)
                if (line.find(text) != std::string::npos) return lines;
            if (meanwhile && std::chrono::steady_clock::now() >= nextAction) {
                meanwhile();
                nextAction = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "the pane never showed \"" << text << "\"; it shows:\n" << joined(lines);
        return lines;
    }

    void keys(const std::string& names) const { server->sendKeys(names); }

    static std::string joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    static std::string row(const std::vector<std::string>& lines, int number) {
        return number >= 1 && number <= static_cast<int>(lines.size()) ? lines[number - 1] : std::string();
    }

    fs::path folder;
    std::unique_ptr<e2e::TmuxServer> server;
};

TEST_F(TerminalInTmux, MainScreenRunAndEscape) {
    start(80, 25);
    // Frames are written top to bottom: the legend on row 24 comes last.
    auto lines = waitFor("[ ESC ] = 終");
    const std::string shown = joined(lines);
    EXPECT_EQ(columnOf(row(lines, 1), "［ 数値演算速度測定プログラム ］"), 25) << shown;
    EXPECT_EQ(columnOf(row(lines, 1), "TARVENOX  Ver1.50"), 60) << shown;
    EXPECT_EQ(columnOf(row(lines, 3), "演"), 7) << shown;
    EXPECT_EQ(columnOf(row(lines, 3), "演算回数"), 29) << shown;
    EXPECT_EQ(columnOf(row(lines, 3), "演算時間"), 40) << shown;
    EXPECT_EQ(columnOf(row(lines, 3), "基準値"), 50) << shown;
    EXPECT_EQ(columnOf(row(lines, 3), "結"), 60) << shown;
    EXPECT_EQ(columnOf(row(lines, 6), "1 :  三  角  関  数"), 5) << shown;
    EXPECT_EQ(columnOf(row(lines, 8), "2 :  平    方    根"), 5) << shown;
    EXPECT_EQ(columnOf(row(lines, 24), "[ CR ] = 実"), 7) << shown;
    EXPECT_EQ(columnOf(row(lines, 24), "[ ESC ] = 終"), 31) << shown;
    // The table's frame is drawn, its top edge along row 2.
    EXPECT_NE(row(lines, 2).find("▄▄▄▄"), std::string::npos) << shown;

    // Ctrl+C and the editing and function keys are ordinary keys the main
    // screen ignores; Return still starts the run.
    keys("C-c F1 S-F3 Up PageDown Home");
    keys("Enter");
    lines = waitFor("再");
    EXPECT_EQ(columnOf(row(lines, 6), "30000"), columnOf(row(lines, 8), "30000")) << joined(lines);
    EXPECT_NE(row(lines, 6).find("30000"), std::string::npos) << joined(lines);
    EXPECT_NE(row(lines, 6).find("% ("), std::string::npos) << joined(lines);
    EXPECT_NE(row(lines, 8).find("% ("), std::string::npos) << joined(lines);
    EXPECT_NE(row(lines, 24).find("[ ESC ] = 終"), std::string::npos) << joined(lines);

    keys("Escape");
    lines = waitFor("terminal:");
    EXPECT_EQ(row(lines, 1), "before the program") << joined(lines);
    EXPECT_EQ(row(lines, 2), "exit code 0") << joined(lines);
    EXPECT_EQ(row(lines, 3), "terminal: icanon echo") << joined(lines);
    EXPECT_EQ(joined(lines).find("TARVENOX"), std::string::npos) << joined(lines);
}

TEST_F(TerminalInTmux, BreakBySignalShowsItsMessageAfterTheEnd) {
    start(80, 25);
    waitFor("TARVENOX  Ver1.50");
    const pid_t pid = programPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGINT), 0);
    waitFor("何かキーを押してください");
    // The prompt discards what is typed during its pause: a key until it ends.
    auto lines = waitFor("terminal:", [&] { keys("x"); });
    const std::string shown = joined(lines);
    EXPECT_EQ(row(lines, 1), "before the program") << shown;
    EXPECT_NE(shown.find("*Break*"), std::string::npos) << shown;
    EXPECT_NE(shown.find("exit code 0"), std::string::npos) << shown;
    EXPECT_NE(shown.find("terminal: icanon echo"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("TARVENOX  Ver1.50"), std::string::npos) << shown;
}

// An end asked for from outside (`timeout`, `systemctl stop`, a closed
// session) waits for nobody: "*Break*", the terminal back, exit 0.
TEST_F(TerminalInTmux, TerminateAndHangUpEndWithoutThePrompt) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        server->restart();
        fs::remove(folder / "pid");
        start(80, 25);
        waitFor("TARVENOX  Ver1.50");
        const pid_t pid = programPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, signal), 0);
        const std::string shown = joined(waitFor("terminal:"));
        EXPECT_NE(shown.find("*Break*"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("何かキー"), std::string::npos) << shown;
        EXPECT_NE(shown.find("exit code 0"), std::string::npos) << shown;
        EXPECT_NE(shown.find("terminal: icanon echo"), std::string::npos) << shown;
    }
}

// The STOP key (Ctrl+\) in the terminal: the prompt is answered on the
// program's screen; afterwards the shell's screen shows each line once,
// "*Break*" and not the question that was answered.
TEST_F(TerminalInTmux, StopKeyLeavesEachLineOnce) {
    start(80, 25);
    waitFor("[ ESC ] = 終");
    keys("'C-\\'");
    waitFor("何かキーを押してください");
    const auto lines = waitFor("terminal:", [&] { keys("x"); });
    const std::string shown = joined(lines);
    EXPECT_EQ(row(lines, 1), "before the program") << shown;
    EXPECT_EQ(row(lines, 2), "*Break*") << shown;
    EXPECT_EQ(row(lines, 3), "exit code 0") << shown;
    EXPECT_EQ(shown.find("何かキー"), std::string::npos) << shown;
}

// `timeout N tarvenox` in a terminal ends after N seconds: with --foreground
// the screen is shown and SIGTERM ends it without the prompt; without it the
// program runs in a process group of its own, in the background of the
// terminal, which it then leaves alone (it says so, and SIGTTOU never stops it).
TEST_F(TerminalInTmux, UnderTimeoutTheProgramEnds) {
    std::ofstream script(folder / "pane.sh");
    script << "TARVENOX_DISPLAY= timeout --foreground 2 \"" << TARVENOX_BINARY << "\"; echo \"first $?\"\n"
           << "timeout 2 \"" << TARVENOX_BINARY << "\"; echo \"second $?\"\n"
           << "echo \"terminal: $(stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e echo | tr '\\n' ' ')\"\n"
           << "sleep 600\n";
    script.close();
    ASSERT_TRUE(server->startPane(200, 25, "LANG=C.UTF-8 sh " + (folder / "pane.sh").string()));
    const std::string shown = joined(waitFor("terminal:"));
    EXPECT_NE(shown.find("*Break*\nfirst 124"), std::string::npos) << shown;
    EXPECT_NE(shown.find("in the background of its terminal"), std::string::npos) << shown;
    EXPECT_NE(shown.find("second 124"), std::string::npos) << shown;
    EXPECT_NE(shown.find("terminal: icanon echo"), std::string::npos) << shown;
}

TEST_F(TerminalInTmux, CrashSignalRestoresTheTerminal) {
    start(80, 25);
    waitFor("TARVENOX  Ver1.50");
    const pid_t pid = programPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGSEGV), 0);
    auto lines = waitFor("terminal:");
    const std::string shown = joined(lines);
    EXPECT_EQ(row(lines, 1), "before the program") << shown;
    EXPECT_NE(shown.find("exit code 139"), std::string::npos) << shown;
    EXPECT_NE(shown.find("terminal: icanon echo"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("TARVENOX  Ver1.50"), std::string::npos) << shown;
}

TEST_F(TerminalInTmux, SuspendGivesTheShellItsTerminalAndForegroundTakesItBack) {
    startShell();
    waitFor("ready$");
    keys("\"sh -c 'echo \\$\\$ > " + (folder / "pid").string() + "; TARVENOX_DISPLAY=terminal exec " +
         TARVENOX_BINARY + "'\" Enter");
    waitFor("[ ESC ] = 終");
    EXPECT_EQ(alternateScreen(), "1");
    const pid_t pid = programPid();
    ASSERT_GT(pid, 0);

    // Suspended from outside: the shell's own screen, echo and line editing.
    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    auto lines = waitFor("Stopped");
    EXPECT_EQ(alternateScreen(), "0") << joined(lines);
    keys("'echo typed-$((6*7))' Enter");
    lines = waitFor("typed-42");
    EXPECT_NE(joined(lines).find("ready$ echo typed-$((6*7))"), std::string::npos) << joined(lines);
    keys("\"echo modes: \\$(stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e echo | tr '\\n' ' ')\" Enter");
    lines = waitFor("modes: icanon echo");

    // Back in the foreground: the whole screen again, and keys reach it. Ctrl+Z
    // is an ordinary key there, Return starts a run.
    keys("'fg; echo \"after fg $?\"' Enter");
    lines = waitFor("[ ESC ] = 終");
    EXPECT_EQ(alternateScreen(), "1");
    lines = waitFor("TARVENOX  Ver1.50");
    EXPECT_EQ(columnOf(row(lines, 1), "TARVENOX  Ver1.50"), 60) << joined(lines);
    EXPECT_EQ(columnOf(row(lines, 6), "1 :  三  角  関  数"), 5) << joined(lines);
    EXPECT_EQ(joined(lines).find("typed-42"), std::string::npos) << joined(lines);
    keys("C-z Enter");
    lines = waitFor("再");
    EXPECT_NE(row(lines, 8).find("30000"), std::string::npos) << joined(lines);
    keys("Escape");
    lines = waitFor("after fg 0");
    EXPECT_EQ(alternateScreen(), "0") << joined(lines);
}

// Suspended and continued in the background, the program no longer owns the
// terminal: SIGTERM ends it there without a prompt, without writing to the
// shell's screen and without touching its modes; SIGTTOU never stops it.
TEST_F(TerminalInTmux, EndedInTheBackgroundLeavesTheShellsTerminalAlone) {
    for (const char* display : {"terminal", "none"}) {
        SCOPED_TRACE(display);
        server->restart();
        fs::remove(folder / "pid");
        startShell();
        waitFor("ready$");
        // TOSTOP: a write from the background would stop the job.
        keys("'stty tostop' Enter");
        keys("\"sh -c 'echo \\$\\$ > " + (folder / "pid").string() + "; TARVENOX_DISPLAY=" + display + " exec " +
             TARVENOX_BINARY + "'\" Enter");
        if (std::string(display) == "terminal") waitFor("TARVENOX  Ver1.50");
        pid_t pid = 0;
        for (int rounds = 0; rounds < 400 && pid <= 0; ++rounds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            pid = programPid();
        }
        ASSERT_GT(pid, 0);
        ASSERT_EQ(kill(pid, SIGTSTP), 0);
        waitFor("Stopped");
        keys("bg Enter");
        keys("'echo marker-$((6*7))' Enter");
        waitFor("marker-42");
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        // Ended (or a zombie the shell has not reaped yet), never stopped.
        char state = '?';
        for (int rounds = 0; rounds < 400; ++rounds) {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            if (!std::getline(stat, line)) {
                state = 'X';
                break;
            }
            state = line[line.rfind(')') + 2];
            if (state == 'Z' || state == 'T') break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(state == 'X' || state == 'Z') << "process state " << state;
        keys("'echo status-after' Enter");
        const auto lines = waitFor("status-after");
        const std::string shown = joined(lines);
        EXPECT_EQ(alternateScreen(), "0") << shown;
        EXPECT_NE(shown.find("marker-42"), std::string::npos) << "the shell's screen was cleared:\n" << shown;
        EXPECT_EQ(shown.find("*Break*"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("何かキー"), std::string::npos) << shown;
        keys("\"echo modes: \\$(stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e echo | tr '\\n' ' ')\" Enter");
        waitFor("modes: icanon echo");
        if (state != 'X' && state != 'Z') kill(pid, SIGKILL);
    }
}

// A setting's line written while the screen covers the terminal would be
// painted over: it is written again once the terminal is given back. A line
// known before the screen is entered comes before it, once.
TEST_F(TerminalInTmux, SettingLinesAreSeenAfterTheScreenHasGone) {
    const fs::path captures = folder / "captures";
    start(240, 25, "TARVENOX_REPORT=" + (folder / "missing" / "report.json").string() +
                      " TARVENOX_CAPTURE=" + captures.string());
    waitFor("[ ESC ] = 終");
    fs::remove_all(captures);  // the next capture cannot be written
    keys("Enter");
    waitFor("再");
    keys("Escape");
    const auto lines = waitFor("terminal:");
    const std::string shown = joined(lines);
    EXPECT_EQ(row(lines, 1), "before the program") << shown;
    EXPECT_EQ(row(lines, 2).rfind("tarvenox: cannot write the report file", 0), 0u) << shown;
    EXPECT_EQ(row(lines, 3).rfind("tarvenox: capture folder", 0), 0u) << shown;
    EXPECT_NE(row(lines, 3).find("cannot write a capture"), std::string::npos) << shown;
    EXPECT_EQ(row(lines, 4), "exit code 0") << shown;
}

TEST_F(TerminalInTmux, SmallPaneShowsTheNoticeUntilItGrows) {
    start(60, 20);
    auto lines = waitFor("Enlarge the window");
    EXPECT_NE(row(lines, 1).find("(now 60 x 20)"), std::string::npos) << joined(lines);
    EXPECT_EQ(joined(lines).find("TARVENOX"), std::string::npos) << joined(lines);

    run(tmux("resize-window -t pane -x 82 -y 26"));
    lines = waitFor("[ ESC ] = 終");
    EXPECT_EQ(columnOf(row(lines, 1), "TARVENOX  Ver1.50"), 60) << joined(lines);
    EXPECT_EQ(joined(lines).find("Enlarge"), std::string::npos) << joined(lines);

    keys("Escape");
    lines = waitFor("terminal:");
    EXPECT_NE(joined(lines).find("exit code 0"), std::string::npos) << joined(lines);
}

// STOP while the pane is too small: the closing prompt's wait is hidden by
// the notice, so the notice says the program waits for a key.
TEST_F(TerminalInTmux, SmallPaneSaysWhenTheProgramWaitsForAKey) {
    start(60, 20);
    waitFor("Enlarge the window");
    const pid_t pid = programPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGINT), 0);
    auto lines = waitFor("The program waits: press any key to end it");
    EXPECT_NE(row(lines, 1).find("Enlarge the window"), std::string::npos) << joined(lines);
    lines = waitFor("terminal:", [&] { keys("x"); });
    EXPECT_NE(joined(lines).find("exit code 0"), std::string::npos) << joined(lines);
}

}  // namespace

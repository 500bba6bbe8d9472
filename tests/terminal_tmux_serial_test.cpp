// The program in a real terminal: a tmux pane of its own server, read back
// with capture-pane. Every wait polls the pane until the text appears.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
    return output;
}

bool haveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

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
        folder = fs::temp_directory_path() / ("tarvenox-tmux-" + std::to_string(getpid()));
        fs::create_directories(folder);
        socket = "tarvenox-test-" + std::to_string(getpid());
        std::ofstream(folder / "tmux.conf") << "set -g status off\nset -g default-terminal tmux-256color\n";
    }
    void TearDown() override {
        if (!socket.empty()) run(tmux("kill-server") + " 2>/dev/null");
        if (!folder.empty()) fs::remove_all(folder);
    }

    std::string tmux(const std::string& arguments) const {
        return "tmux -u -L " + socket + " -f '" + (folder / "tmux.conf").string() + "' " + arguments;
    }

    // A shell in the pane prints a line, runs the program, prints its exit
    // code, then stays so the pane can still be read.
    void start(int columns, int rows) {
        std::ofstream script(folder / "pane.sh");
        script << "printf 'before the program\\n'\n"
               << "TARVENOX_DISPLAY=terminal '" << TARVENOX_BINARY << "'\n"
               << "echo \"exit code $?\"\n"
               << "sleep 600\n";
        script.close();
        const std::string command = tmux("new-session -d -s pane -x " + std::to_string(columns) + " -y " +
                                         std::to_string(rows) + " 'env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 sh " +
                                         (folder / "pane.sh").string() + "'");
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    std::vector<std::string> capture() const {
        std::vector<std::string> lines;
        std::istringstream in(run(tmux("capture-pane -p -t pane")));
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }

    // Polls until some line contains text (up to 20 s); the lines then.
    std::vector<std::string> waitFor(const std::string& text) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::vector<std::string> lines;
        while (std::chrono::steady_clock::now() < deadline) {
            lines = capture();
            for (const std::string& line : lines)
                if (line.find(text) != std::string::npos) return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "the pane never showed \"" << text << "\"; it shows:\n" << joined(lines);
        return lines;
    }

    void keys(const std::string& names) const { run(tmux("send-keys -t pane " + names)); }

    static std::string joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    static std::string row(const std::vector<std::string>& lines, int number) {
        return number >= 1 && number <= static_cast<int>(lines.size()) ? lines[number - 1] : std::string();
    }

    fs::path folder;
    std::string socket;
};

TEST_F(TerminalInTmux, MainScreenRunAndEscape) {
    start(80, 25);
    auto lines = waitFor("TARVENOX  Ver1.50");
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

    keys("Enter");
    lines = waitFor("再");
    EXPECT_EQ(columnOf(row(lines, 6), "30000"), columnOf(row(lines, 8), "30000")) << joined(lines);
    EXPECT_NE(row(lines, 6).find("30000"), std::string::npos) << joined(lines);
    EXPECT_NE(row(lines, 6).find("% ("), std::string::npos) << joined(lines);
    EXPECT_NE(row(lines, 8).find("% ("), std::string::npos) << joined(lines);
    EXPECT_NE(row(lines, 24).find("[ ESC ] = 終"), std::string::npos) << joined(lines);

    keys("Escape");
    lines = waitFor("exit code");
    EXPECT_EQ(row(lines, 1), "before the program") << joined(lines);
    EXPECT_EQ(row(lines, 2), "exit code 0") << joined(lines);
    EXPECT_EQ(joined(lines).find("TARVENOX"), std::string::npos) << joined(lines);
}

TEST_F(TerminalInTmux, SmallPaneShowsTheNoticeUntilItGrows) {
    start(60, 20);
    auto lines = waitFor("Enlarge the window");
    EXPECT_NE(row(lines, 1).find("(now 60 x 20)"), std::string::npos) << joined(lines);
    EXPECT_EQ(joined(lines).find("TARVENOX"), std::string::npos) << joined(lines);

    run(tmux("resize-window -t pane -x 82 -y 26"));
    lines = waitFor("TARVENOX  Ver1.50");
    EXPECT_EQ(columnOf(row(lines, 1), "TARVENOX  Ver1.50"), 60) << joined(lines);
    EXPECT_EQ(joined(lines).find("Enlarge"), std::string::npos) << joined(lines);

    keys("Escape");
    lines = waitFor("exit code");
    EXPECT_NE(joined(lines).find("exit code 0"), std::string::npos) << joined(lines);
}

}  // namespace

// SPDX-License-Identifier: MIT
// The real program, headless, keys from a pipe, every screen captured: a
// measurement run, a second run, and the two command tail options.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen/compose.h"
#include "platform/screen/screen_model.h"
#include "support/png_reader.h"

namespace tarvenox {

namespace {

namespace fs = std::filesystem;

using e2e::Image;

// The capture's picture; a failure when it cannot be read.
Image readPng(const fs::path& path) {
    Image image = e2e::readPng(path.string());
    if (!image.ok()) ADD_FAILURE() << "cannot read " << path;
    return image;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

struct Screen {
    Image image;
    std::vector<std::string> text, colour;
    int mode = 0;
};

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tarvenox-measurement-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(folder);
    }

    // keys: printf's escapes, e.g. "\\r\\033".
    int run(const std::string& keys, const std::string& arguments = "") {
        const std::string command = "printf '" + keys + "' | TARVENOX_DISPLAY=none TARVENOX_REPORT='" +
                                    (folder / "report").string() + "' TARVENOX_CAPTURE='" +
                                    folder.string() + "' '" + TARVENOX_BINARY + "' " + arguments + " >'" +
                                    (folder / "stdout").string() + "' 2>'" + (folder / "stderr").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int captures() const {
        int count = 0;
        while (fs::exists(folder / capture(count + 1, ".png"))) ++count;
        return count;
    }

    static std::string capture(int number, const char* extension) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d%s", number, extension);
        return name;
    }

    Screen screen(int number) const {
        Screen s;
        s.image = readPng(folder / capture(number, ".png"));
        const auto json = nlohmann::json::parse(readFile(folder / capture(number, ".json")), nullptr, false);
        if (json.is_discarded()) {
            ADD_FAILURE() << "capture " << number << " is not JSON";
            return s;
        }
        s.text = json.value("text", std::vector<std::string>{});
        s.colour = json.value("colour", std::vector<std::string>{});
        s.mode = json.value("mode", 0);
        return s;
    }

    // The report's lines, one per evaluated test.
    std::vector<nlohmann::json> report() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(readFile(folder / "report"));
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    fs::path folder;
};

std::uint32_t graphics(int colour) { return e2e::packed(paletteColour(defaultGraphicsPalette, colour)); }

// A row's characters as the capture decodes them, each with its width.
// Single-width: ASCII, the yen sign, the overline and half-width kana.
std::vector<std::pair<std::string, int>> characters(const std::string& line) {
    std::vector<std::pair<std::string, int>> out;
    for (std::size_t i = 0; i < line.size();) {
        const auto b = static_cast<unsigned char>(line[i]);
        const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        unsigned code = length == 1 ? b : b & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < line.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3F);
        const bool single = code < 0x80 || code == 0xA5 || code == 0x203E || (code >= 0xFF61 && code <= 0xFF9F);
        out.emplace_back(line.substr(i, length), single ? 1 : 2);
        i += length;
    }
    return out;
}

// A row's text from a column on, as the capture decodes it.
std::string textAt(const Screen& s, int row, int column, int columns) {
    std::string text;
    int at = 1;
    for (const auto& [character, width] : characters(s.text.at(row - 1))) {
        if (at >= column && at < column + columns) text += character;
        at += width;
    }
    return text;
}

// One text row built from the outputs the program makes on it, in their
// order: later outputs overwrite earlier ones where their columns overlap.
class ExpectedRow {
public:
    ExpectedRow() : cells_(81, " ") {}
    void put(int column, const std::string& text) {
        for (const auto& [character, width] : characters(text)) {
            cells_.at(column) = character;
            if (width == 2) cells_.at(column + 1).clear();
            column += width;
        }
    }
    std::string from(int column, int columns) const {
        std::string text;
        for (int c = column; c < column + columns; ++c) text += cells_.at(c);
        return text;
    }

private:
    std::vector<std::string> cells_;  // by column; the right half of a wide character is empty
};

// The number as printNumber writes it: the report's text in its sign column, one blank.
std::string printed(const nlohmann::json& shown) {
    const std::string text = shown.get<std::string>();
    return (text.rfind("-", 0) == 0 ? text : " " + text) + " ";
}

TEST_F(ProgramRun, ReturnThenEscape) {
    ASSERT_EQ(run("\\r\\033"), 0) << readFile(folder / "stderr");
    ASSERT_EQ(captures(), 3);

    const Screen main = screen(1);
    ASSERT_EQ(main.text.size(), 25u);
    EXPECT_EQ(textAt(main, 24, 7, 40), "[ CR ] = 実　行         [ ESC ] = 終　了");

    const Screen result = screen(2);
    ASSERT_EQ(result.text.size(), 25u);
    ASSERT_EQ(result.colour.size(), 25u);
    // Both rows filled: count, reference, then the evaluation's outputs for
    // whatever time the test took, each over the ones before it.
    const std::vector<nlohmann::json> tests = report();
    ASSERT_EQ(tests.size(), 2u);
    for (int row : {6, 8}) {
        SCOPED_TRACE("row " + std::to_string(row));
        const nlohmann::json& test = tests[row == 6 ? 0 : 1];
        const nlohmann::json& shown = test["shown"];
        ExpectedRow expected;
        expected.put(28, " 30000 ");
        expected.put(35, "回");
        expected.put(50, " 22 ");
        expected.put(54, "秒");
        expected.put(58, printed(shown["shownPercent"]));
        expected.put(62, "% (");
        expected.put(40, printed(shown["elapsedSeconds"]));
        expected.put(45, "秒");
        expected.put(65, printed(shown["marginSeconds"]));
        expected.put(70, test["closingText"].get<std::string>());
        EXPECT_EQ(textAt(result, row, 28, 51), expected.from(28, 51)) << test.dump();
        EXPECT_EQ(textAt(result, row, 4, 20), row == 6 ? " 1 :  三  角  関  数" : " 2 :  平    方    根");
        EXPECT_EQ(result.colour[row - 1].substr(3, 20), std::string(20, '7'));
    }
    EXPECT_EQ(textAt(result, 24, 7, 40), "[ CR ] = 再　実　行     [ ESC ] = 終　了");
    EXPECT_EQ(result.colour[23].substr(6, 40), std::string(40, '7'));
    // The measuring label is still there, hidden in colour 0.
    EXPECT_EQ(textAt(result, 1, 2, 10), " 測 定 中 ");
    EXPECT_EQ(result.colour[0].substr(1, 10), std::string(10, '0'));
    // The scale's last blank wrapped to row 12.
    EXPECT_EQ(textAt(result, 11, 10, 71), "  0            20          40           60           80         100(秒)");
    EXPECT_EQ(textAt(result, 13, 2, 10), "PC-9801FA2");

    const Image& png = result.image;
    ASSERT_EQ(png.width, screenWidth);
    ASSERT_EQ(png.height, screenHeight);
    // Reference bar in colour 14 from x = 101 to 210, over its band.
    for (int y : {200, 210, 220}) {
        EXPECT_EQ(png.at(101, y), graphics(14));
        EXPECT_EQ(png.at(210, y), graphics(14));
        EXPECT_NE(png.at(211, y), graphics(14));
    }
    EXPECT_NE(png.at(150, 199), graphics(14));
    EXPECT_NE(png.at(150, 221), graphics(14));
    // Frame in colour 11; ticks above it.
    EXPECT_EQ(png.at(350, 180), graphics(11));
    EXPECT_EQ(png.at(330, 350), graphics(11));
    EXPECT_EQ(png.at(100, 230), graphics(11));
    EXPECT_EQ(png.at(600, 230), graphics(11));
    EXPECT_EQ(png.at(100, 175), graphics(11));
    EXPECT_EQ(png.at(200, 175), graphics(13));
    EXPECT_NE(png.at(600, 175), graphics(11));
    // The 20-second line solid in colour 13 where no bar lies over it.
    for (int y = 181; y < 200; ++y) EXPECT_EQ(png.at(200, y), graphics(13)) << "y " << y;
    for (int y = 221; y < 250; ++y) EXPECT_EQ(png.at(200, y), graphics(13)) << "y " << y;
    // The others dashed: 10 at the odd tens, 11 at 40, 60, 80.
    for (int x : {150, 250, 300, 350, 400, 450, 500, 550}) {
        const std::uint32_t colour = graphics(x == 300 || x == 400 || x == 500 ? 11 : 10);
        int lit = 0, dark = 0;
        for (int y = 221; y < 250; ++y) (png.at(x, y) == colour ? lit : dark) += 1;
        EXPECT_GT(lit, 8) << "x " << x;
        EXPECT_GT(dark, 8) << "x " << x;
    }

    const Screen cleared = screen(3);
    for (const std::string& line : cleared.text) EXPECT_EQ(line, std::string(80, ' '));
    bool allBlack = true;
    for (std::size_t i = 0; i < cleared.image.rgb.size(); ++i) allBlack = allBlack && cleared.image.rgb[i] == 0;
    EXPECT_TRUE(allBlack);
}

TEST_F(ProgramRun, SecondReturnDrawsTheMainScreenAgain) {
    ASSERT_EQ(run("\\r\\r\\033"), 0) << readFile(folder / "stderr");
    ASSERT_EQ(captures(), 4);
    const Screen first = screen(1);
    const Screen again = screen(3);
    EXPECT_EQ(again.text, first.text);
    EXPECT_EQ(again.colour, first.colour);
    EXPECT_TRUE(again.image.rgb == first.image.rgb) << "the main screen's pixels differ";
}

TEST_F(ProgramRun, ASecondRunIntoTheFolderFollowsTheFirst) {
    ASSERT_EQ(run("\\r\\r\\r\\033"), 0) << readFile(folder / "stderr");
    ASSERT_EQ(captures(), 5);
    std::vector<std::string> first;
    for (int n = 1; n <= 5; ++n)
        for (const char* extension : {".png", ".json"}) first.push_back(readFile(folder / capture(n, extension)));

    ASSERT_EQ(run("\\033"), 0) << readFile(folder / "stderr");
    ASSERT_EQ(captures(), 7);
    std::size_t i = 0;
    for (int n = 1; n <= 5; ++n)
        for (const char* extension : {".png", ".json"})
            EXPECT_EQ(readFile(folder / capture(n, extension)), first[i++]) << capture(n, extension) << " changed";
    // The second run's main screen and cleared screen, after the first run's.
    EXPECT_EQ(readFile(folder / capture(6, ".json")), first[1]);
    EXPECT_EQ(readFile(folder / capture(7, ".json")), first[9]);
}

// Only black, graphics colour 7 and white text may appear.
void expectOnlyGreys(const Screen& s) {
    const std::uint32_t black = 0;
    const std::uint32_t grey = graphics(7);
    const std::uint32_t white = e2e::packed(textColour(7));
    int others = 0;
    for (int y = 0; y < s.image.height; ++y)
        for (int x = 0; x < s.image.width; ++x) {
            const std::uint32_t c = s.image.at(x, y);
            if (!(c == black || c == grey || c == white) && others++ < 3)
                ADD_FAILURE() << "colour " << std::hex << c << std::dec << " at " << x << "," << y;
        }
    for (const std::string& line : s.colour)
        for (char digit : line) EXPECT_TRUE(digit == '0' || digit == '7') << line;
}

TEST_F(ProgramRun, LcdOption) {
    ASSERT_EQ(run("\\r\\033", "/L"), 0) << readFile(folder / "stderr");
    ASSERT_EQ(captures(), 3);
    const Screen main = screen(1);
    EXPECT_EQ(main.mode, 88);
    expectOnlyGreys(main);
    // The table background (slot 8) black, its frame (slot 11) grey.
    EXPECT_EQ(main.image.at(20, 140), 0u);
    EXPECT_EQ(main.image.at(15, 140), graphics(7));
    expectOnlyGreys(screen(2));
}

TEST_F(ProgramRun, EightColourOption) {
    ASSERT_EQ(run("\\033", "/8"), 0) << readFile(folder / "stderr");
    ASSERT_EQ(captures(), 2);
    const Screen main = screen(1);
    EXPECT_EQ(main.mode, 87);
    const std::uint32_t black = 0;
    const std::uint32_t grey = graphics(7);
    // The title's leading blank: a whole light-grey block (colours 0 on 7).
    for (int y = 0; y < 16; ++y)
        for (int x = 184; x < 192; ++x) EXPECT_EQ(main.image.at(x, y), grey) << x << "," << y;
    // Its characters black on light grey, the name line grey on black.
    auto count = [&](int x0, int x1, std::uint32_t colour) {
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = x0; x < x1; ++x) n += main.image.at(x, y) == colour;
        return n;
    };
    const int titleGrey = count(184, 456, grey), titleBlack = count(184, 456, black);
    EXPECT_EQ(titleGrey + titleBlack, 16 * (456 - 184));
    EXPECT_GT(titleGrey, titleBlack);
    EXPECT_GT(titleBlack, 0);
    const int nameGrey = count(472, 608, grey), nameBlack = count(472, 608, black);
    EXPECT_EQ(nameGrey + nameBlack, 16 * (608 - 472));
    EXPECT_GT(nameBlack, nameGrey);
    EXPECT_GT(nameGrey, 0);
    EXPECT_EQ(textAt(main, 1, 60, 17), "TARVENOX  Ver1.50");
}

}  // namespace
}  // namespace tarvenox

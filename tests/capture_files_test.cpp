// SPDX-License-Identifier: MIT
// Captures on disk: the folder rules, the numbering, the PNG and the JSON.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/capture/capture.h"
#include "platform/screen/compose.h"
#include "support/screen_fixture.h"

namespace fs = std::filesystem;

namespace tarvenox::testing {
namespace {

// Captures the emulated screen into a throw-away folder and reads the files back to check them. A
// test draws through the screen calls, switches capturing on with start(), lets captureIfChanged()
// write a numbered PNG and JSON pair, and compares the folder listing, the parsed JSON or the
// decoded pixels. The capture state outlives a single call, so TearDown stops capturing before the
// folder is deleted and the screen is taken down.
class Capture : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder;
        // what an earlier process with the same id left behind is removed before use.
        root = fs::temp_directory_path() / ("tarvenox_capture_test_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        stopCapture();
        fs::remove_all(root);
        ScreenTest::TearDown();
    }
    static std::set<std::string> names(const fs::path& folder) {
        std::set<std::string> result;
        // The iterator does not descend into subfolders but does list names with a leading dot, so
        // a forgotten temporary file would show up in the result.
        for (const auto& entry : fs::directory_iterator(folder)) result.insert(entry.path().filename().string());
        return result;
    }
    static nlohmann::json readJson(const fs::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }
    // Starts capturing into root/name, quietly.
    void start(const std::string& name = "shots") {
        ::testing::internal::CaptureStderr();
        initCapture((root / name).c_str());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        // A failed ASSERT leaves only this helper, not the test that called it; the test then goes
        // on with capturing off.
        ASSERT_TRUE(captureEnabled());
    }
    fs::path root;
};

TEST_F(Capture, MissingLastLevelIsCreated) {
    start();
    EXPECT_TRUE(fs::is_directory(root / "shots"));
}

TEST_F(Capture, UnusablePathGivesOneLineAndCapturingStaysOff) {
    std::ofstream(root / "plain") << "x";
    // The first path lacks two levels, and only the last one may be created; the second names an
    // ordinary file.
    const std::string cases[] = {(root / "missing" / "shots").string(), (root / "plain").string(), ""};
    for (const auto& path : cases) {
        SCOPED_TRACE(path);
        ::testing::internal::CaptureStderr();
        initCapture(path.c_str());
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(captureEnabled());
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find(path), std::string::npos) << message;
        captureIfChanged();  // does nothing
    }
    // The refused paths left nothing behind: no half-made "missing" folder and no capture.
    EXPECT_EQ(names(root), (std::set<std::string>{"plain"}));
}

TEST_F(Capture, UnwritableFolderIsRefused) {
    // Permission bits do not bind root, so the refusal could not be provoked.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    fs::create_directory(root / "locked");
    // Without the write bit the folder can still be listed and entered, but no file can be created
    // in it.
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    ::testing::internal::CaptureStderr();
    initCapture((root / "locked").c_str());
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(captureEnabled());
    fs::permissions(root / "locked", fs::perms::owner_all);
}

TEST_F(Capture, NumbersFromOneAndOnlyWhenTheScreenChanged) {
    start();
    captureIfChanged();
    // The first call has no earlier capture to compare with and writes 0001; this one finds the
    // same screen and writes nothing.
    captureIfChanged();
    EXPECT_EQ(names(root / "shots"), (std::set<std::string>{"0001.json", "0001.png"}));
    setColor(7);  // nothing visible
    locate(3, 3);  // the hidden cursor is not on the screen
    captureIfChanged();
    EXPECT_EQ(names(root / "shots").size(), 2u);
    printText("X");
    captureIfChanged();
    // Removing the X is a change against 0002, so the cleared screen gets a number of its own.
    clearScreen();
    captureIfChanged();
    EXPECT_EQ(names(root / "shots"), (std::set<std::string>{"0001.json", "0001.png", "0002.json", "0002.png",
                                                             "0003.json", "0003.png"}));
    // A new run into a fresh folder starts at 0001 again.
    start("again");
    // Nothing was drawn since 0003, yet a pair is written: initCapture while capturing is on
    // changes the folder and also forgets the last screen and number.
    captureIfChanged();
    EXPECT_EQ(names(root / "again"), (std::set<std::string>{"0001.json", "0001.png"}));
}

TEST_F(Capture, NumberingGoesOnAfterTheHighestCaptureInTheFolder) {
    struct Case {
        const char* what;
        std::vector<std::string> present;
        const char* next;
    };
    // The next number is the highest present plus one, so the gap between 1 and 7 is not filled
    // and 7 gives 0008. Either extension counts by itself. Four digits are the least, not the
    // most: 012.png is ignored while 12345.png counts.
    const Case cases[] = {
        {"a gap below the highest", {"0001.png", "0001.json", "0007.png"}, "0008"},
        {"only a JSON left", {"0012.json"}, "0013"},
        {"past four digits", {"12345.png"}, "12346"},
        {"names that are not ours", {"0009.txt", "abcd.png", "012.png", "0x10.png", "notes"}, "0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root / "shots");
        fs::create_directories(root / "shots");
        // Each file holds its own name as content, so the loop below can tell an untouched file
        // from an overwritten one.
        for (const std::string& name : c.present) std::ofstream(root / "shots" / name) << name;
        start();
        captureIfChanged();
        std::set<std::string> expected(c.present.begin(), c.present.end());
        expected.insert(std::string(c.next) + ".png");
        expected.insert(std::string(c.next) + ".json");
        EXPECT_EQ(names(root / "shots"), expected);
        for (const std::string& name : c.present) {
            std::ifstream in(root / "shots" / name);
            std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(content, name) << name << " was overwritten";
        }
        // The next case deletes the folder, so capturing must not still be running into it.
        stopCapture();
    }
}

TEST_F(Capture, JsonDescribesTheTextPlane) {
    // Colour 26 reaches the JSON as colour 2 with the blink flag "b".
    setColor(26);
    locate(2, 79);
    writeText("\x89\xf1");  // kai, 79..80
    // A cell with a background is stored as reversed: the JSON gives 6, the background, as its
    // colour and "r" as its flag. With 16 on 4 below, blinking is added, which gives colour 4 and
    // flag "B".
    setColor(3, 6);
    locate(3, 1);
    writeText("R");
    setColor(16, 4);
    writeText("B");
    setColor(0);
    writeText("hidden\\");
    start();
    captureIfChanged();
    const auto json = readJson(root / "shots" / "0001.json");
    EXPECT_EQ(json.size(), 6u);
    EXPECT_EQ(json["mode"], 88);
    // Row and column count from 1: nine characters from column 1 leave the cursor at column 10.
    // The JSON arrays count from 0, so screen row 3 is index 2.
    EXPECT_EQ(json["cursor"], nlohmann::json::array({3, 10}));
    EXPECT_EQ(json["cursorVisible"], false);
    ASSERT_EQ(json["text"].size(), 25u);
    ASSERT_EQ(json["colour"].size(), 25u);
    ASSERT_EQ(json["flags"].size(), 25u);
    // A double-byte character is one character in the text but two cells in colour and flags, so
    // this row has 79 characters against 80 colour digits.
    EXPECT_EQ(json["text"][1].get<std::string>(), std::string(78, ' ') + "回");
    // The backslash byte comes out as a yen sign, and text written in colour 0 is still recorded
    // although it cannot be seen.
    EXPECT_EQ(json["text"][2].get<std::string>(), "RBhidden¥" + std::string(71, ' '));
    EXPECT_EQ(json["text"][0].get<std::string>(), std::string(80, ' '));
    EXPECT_EQ(json["colour"][1].get<std::string>(), std::string(78, '7') + "22");
    EXPECT_EQ(json["flags"][1].get<std::string>(), std::string(78, '.') + "bb");
    EXPECT_EQ(json["colour"][2].get<std::string>(), "640000000" + std::string(71, '7'));
    EXPECT_EQ(json["flags"][2].get<std::string>(), "rB" + std::string(78, '.'));
    for (int r = 0; r < 25; ++r) {
        EXPECT_EQ(json["colour"][r].get<std::string>().size(), 80u);
        EXPECT_EQ(json["flags"][r].get<std::string>().size(), 80u);
    }
}

TEST_F(Capture, JsonInMode87DescribesWhatWasDrawn) {
    locate(1, 1);
    // Written before the change to mode 87, this must not turn up in the JSON.
    writeText("console");
    setScreenMode(87, 0, absent, absent, 1);
    clearScreen();
    setColor(0, 7);
    locate(1, 2);
    writeText("T");
    setColor(15);
    writeText("x");
    start();
    captureIfChanged();
    const auto json = readJson(root / "shots" / "0001.json");
    EXPECT_EQ(json["mode"], 87);
    EXPECT_EQ(json["text"][0].get<std::string>(), " Tx" + std::string(77, ' '));
    // Here a character keeps its own foreground instead of being marked as reversed: T in 0 on 7
    // gives 0, and x in 15 gives 7.
    EXPECT_EQ(json["colour"][0].get<std::string>().substr(0, 3), "707");
    EXPECT_EQ(json["flags"][0].get<std::string>(), std::string(80, '.'));
}

TEST_F(Capture, PngIsTheComposedFrameWithBlinkingTextLit) {
    // The box puts graphics beside the text, so the comparison covers both planes.
    fillBox(0, 100, 639, 120, 7);
    setColor(18);  // blinking green
    locate(1, 1);
    writeText("\xdb");  // a half-width katakana block of dots
    start();
    captureIfChanged();

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (root / "shots" / "0001.png").c_str()));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 400u);
    // The file's own format has to be looked at before the next assignment replaces it with the
    // one libpng should convert to.
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_COLOR, PNG_FORMAT_FLAG_COLOR);
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> read(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
    std::vector<std::uint8_t> expected(frameBytes);
    composeFrame(model(), true, expected.data());
    // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing every byte of both
    // frames.
    EXPECT_TRUE(read == expected);
    std::vector<std::uint8_t> dark(frameBytes);
    composeFrame(model(), false, dark.data());
    // The frame with blinking text dark must differ, otherwise the match above would not show
    // which phase was written.
    EXPECT_FALSE(read == dark);
}

TEST_F(Capture, LeavesNoTemporaryFiles) {
    start();
    for (int i = 0; i < 3; ++i) {
        printText("line");
        captureIfChanged();
    }
    for (const auto& name : names(root / "shots")) EXPECT_NE(name[0], '.') << name;
    EXPECT_EQ(names(root), (std::set<std::string>{"shots"}));
}

TEST_F(Capture, FramePngAtAPathOfTheCaller) {
    // This works without initCapture, but unlike there a missing folder is not created, so the
    // second path fails.
    EXPECT_TRUE(writeFramePng(model(), (root / "copy.png").string()));
    EXPECT_GT(fs::file_size(root / "copy.png"), 0u);
    EXPECT_FALSE(writeFramePng(model(), (root / "no" / "copy.png").string()));
}

}  // namespace
}  // namespace tarvenox::testing

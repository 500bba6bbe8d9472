// SPDX-License-Identifier: MIT
// Bad settings of the window, in a real X server (Xvfb through xvfb-run): a
// scale that is not a whole number from 1 up, or larger than the screen can
// show, gives one line and the default; a closed standard input leaves the
// keys to the window. And the window's display going away under it: the X
// server killed, the window destroyed by another client.
#include <gtest/gtest.h>

#include "support/capture_reader.h"
#include "support/child_process.h"

namespace {

bool haveTool(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell script inside a fresh X server; $1 is the program, $2 a
// folder for the script's files. True when the script itself ended with 0.
bool inX(const std::string& script, const e2e::TempFolder& folder) {
    const std::string command = "env -u WAYLAND_DISPLAY -u TARVENOX_DISPLAY -u TARVENOX_CAPTURE -u NO87 "
                                "xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' sh -c " +
                                quoted(script) + " sh " + quoted(TARVENOX_BINARY) + " " + quoted(folder.path()) +
                                " >" + quoted(folder.file("script.out")) + " 2>&1";
    return std::system(command.c_str()) == 0;
}

// Runs a shell script with $1 the program and $2 a folder for its files,
// each run with an X server of its own (the script starts it). True when
// the script itself ended with 0.
bool withOwnServer(const std::string& script, const e2e::TempFolder& folder) {
    const std::string command = "env -u WAYLAND_DISPLAY -u TARVENOX_DISPLAY -u TARVENOX_CAPTURE -u NO87 sh -c " +
                                quoted(script) + " sh " + quoted(TARVENOX_BINARY) + " " + quoted(folder.path()) +
                                " >" + quoted(folder.file("script.out")) + " 2>&1";
    return std::system(command.c_str()) == 0;
}

class ReliabilityWindow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"xvfb-run", "Xvfb", "xdotool"})
            if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
    }
};

TEST_F(ReliabilityWindow, BadScaleGivesOneLineAndTheDefault) {
    e2e::TempFolder folder;
    // Each value in a window of its own, ended by Escape from the pipe; then
    // the window without a setting, for the default it chose.
    const std::string script =
        "n=0; for s in 0 -3 junk 1.5 33 16; do n=$((n+1)); "
        "printf '\\033' | TARVENOX_DISPLAY=window TARVENOX_SCALE=\"$s\" \"$1\" >\"$2/out.$n\" 2>\"$2/err.$n\"; "
        "echo $? >\"$2/rc.$n\"; done";
    ASSERT_TRUE(inX(script, folder)) << e2e::readFile(folder.file("script.out"));
    // 16 would be 10240 x 6400 pixels: larger than the screen can show.
    const char* values[] = {"0", "-3", "junk", "1.5", "33", "16"};
    for (int n = 1; n <= 6; ++n) {
        const std::string value = values[n - 1];
        SCOPED_TRACE("TARVENOX_SCALE=" + value);
        EXPECT_EQ(e2e::readFile(folder.file("rc." + std::to_string(n))), "0\n");
        EXPECT_EQ(e2e::readFile(folder.file("out." + std::to_string(n))), "");
        const std::string errors = e2e::readFile(folder.file("err." + std::to_string(n)));
        EXPECT_TRUE(e2e::oneLine(errors)) << errors;
        EXPECT_NE(errors.find("\"" + value + "\""), std::string::npos) << errors;
    }
}

TEST_F(ReliabilityWindow, RefusedConnectionGivesTheProgramsLineOnly) {
    e2e::TempFolder folder;
    // The server wants a cookie the program does not have. Asked for, the
    // window fails with one line of the program's own; unasked, the program
    // goes on without a window and says so in one line.
    const std::string script =
        "printf '\\033' | XAUTHORITY=/dev/null TARVENOX_DISPLAY=window \"$1\" >\"$2/out.1\" 2>\"$2/err.1\"; "
        "echo $? >\"$2/rc.1\"; "
        "printf '\\033' | XAUTHORITY=/dev/null \"$1\" >\"$2/out.2\" 2>\"$2/err.2\"; echo $? >\"$2/rc.2\"";
    ASSERT_TRUE(inX(script, folder)) << e2e::readFile(folder.file("script.out"));
    EXPECT_EQ(e2e::readFile(folder.file("rc.1")), "1\n");
    const std::string errors = e2e::readFile(folder.file("err.1"));
    EXPECT_TRUE(e2e::oneLine(errors)) << errors;
    EXPECT_EQ(errors.rfind("tarvenox: TARVENOX_DISPLAY=window: ", 0), 0u) << errors;
    EXPECT_EQ(e2e::readFile(folder.file("rc.2")), "0\n");
    const std::string passedOver = e2e::readFile(folder.file("err.2"));
    EXPECT_TRUE(e2e::oneLine(passedOver)) << passedOver;
    EXPECT_EQ(passedOver.rfind("tarvenox: no window (", 0), 0u) << passedOver;
}

TEST_F(ReliabilityWindow, ClosedStandardInputLeavesTheKeysToTheWindow) {
    e2e::TempFolder folder;
    // Escape typed into the window: Quit clears the screen (a second capture)
    // and the program ends with 0. Had it taken the closed input as the end
    // of its keys, it would have ended at once with the main screen only.
    const std::string script =
        "TARVENOX_DISPLAY=window TARVENOX_CAPTURE=\"$2/captures\" \"$1\" <&- >\"$2/out\" 2>\"$2/err\" & pid=$!; "
        "i=0; while [ ! -e \"$2/captures/0001.json\" ] && [ $i -lt 3000 ]; do sleep 0.02; i=$((i+1)); done; "
        "w=$(timeout 30 xdotool search --sync --onlyvisible --pid $pid --name '^TARVENOX$' | head -n 1); "
        "[ -n \"$w\" ] && timeout 10 xdotool windowfocus --sync \"$w\"; "
        "[ -n \"$w\" ] && xdotool key Escape; "
        "( sleep 30; kill $pid 2>/dev/null ) & guard=$!; "
        "wait $pid; echo $? >\"$2/rc\"; kill $guard 2>/dev/null; true";
    ASSERT_TRUE(inX(script, folder)) << e2e::readFile(folder.file("script.out"));
    EXPECT_EQ(e2e::readFile(folder.file("rc")), "0\n");
    EXPECT_EQ(e2e::readFile(folder.file("err")), "");
    EXPECT_TRUE(folder.has("captures/0001.json"));
    EXPECT_TRUE(folder.has("captures/0002.json")) << "the Escape typed into the window was not taken";
}

TEST_F(ReliabilityWindow, ALostDisplayOrADestroyedWindowEndsLikeABreakWithoutThePrompt) {
    e2e::TempFolder folder;
    // For each way: a server of its own, the program's window on it, then
    // the window destroyed by another client, or the server killed outright.
    // Standard output is a terminal-less file: the transcript lands there.
    const std::string script =
        "for way in close kill; do "
        "Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>\"$2/display.$way\" 2>/dev/null & server=$!; "
        "i=0; while [ ! -s \"$2/display.$way\" ] && [ $i -lt 1500 ]; do sleep 0.02; i=$((i+1)); done; "
        "export DISPLAY=:$(cat \"$2/display.$way\"); "
        "TARVENOX_DISPLAY=window TARVENOX_SCALE=1 \"$1\" <&- >\"$2/out.$way\" 2>\"$2/err.$way\" & pid=$!; "
        "w=$(timeout 30 xdotool search --sync --onlyvisible --pid $pid --name '^TARVENOX$' | head -n 1); "
        "if [ $way = close ]; then xdotool windowclose \"$w\"; else kill -9 $server; fi; "
        "( sleep 30; kill -9 $pid 2>/dev/null ) & guard=$!; "
        "wait $pid; echo $? >\"$2/rc.$way\"; kill $guard $server 2>/dev/null; wait $server 2>/dev/null; "
        "done; true";
    ASSERT_TRUE(withOwnServer(script, folder)) << e2e::readFile(folder.file("script.out"));
    // A window gone is a close: as the close button.
    EXPECT_EQ(e2e::readFile(folder.file("rc.close")), "0\n");
    EXPECT_NE(e2e::readFile(folder.file("out.close")).find("*Break*"), std::string::npos);
    EXPECT_EQ(e2e::readFile(folder.file("err.close")), "");
    // A display gone: one line, the transcript kept, exit code 1.
    EXPECT_EQ(e2e::readFile(folder.file("rc.kill")), "1\n");
    EXPECT_NE(e2e::readFile(folder.file("out.kill")).find("*Break*"), std::string::npos);
    EXPECT_EQ(e2e::readFile(folder.file("err.kill")), "tarvenox: the display connection was lost\n");
}

}  // namespace

// SPDX-License-Identifier: MIT
// Faults at a chosen moment, driven in-process: a STOP and a window's close
// request before a chosen pass of each timed loop, and stop signals during a
// failure report's closing prompt. The program's streams are a terminal, so
// the closing prompt is not left out for being redirected.
#include <gtest/gtest.h>
#include <pty.h>

#include "steps/color_table.h"
#include "support/way_out_fixture.h"
#include "measurement/measurement_variables.h"
#include "measurement/timed_loops.h"
#include "platform/arith/unit_choice.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/type_ahead.h"

namespace tarvenox::testing {
namespace {

const std::string promptText = "何かキーを押してください";

std::size_t promptsIn(const std::string& transcript) {
    std::size_t count = 0;
    for (std::size_t at = transcript.find(promptText); at != std::string::npos;
         at = transcript.find(promptText, at + 1))
        ++count;
    return count;
}

// What the fake window does, kept outside it: the end steps destroy it.
struct WindowScript {
    std::size_t promptsBefore = 0;
    bool closed = false;
    bool answersPrompt = false;  // types a key on every service once the prompt is up
    int raiseInPrompt = 0;       // a signal raised once, when the prompt is up
    bool stopInPrompt = false;   // the STOP key pressed once, when the prompt is up
    int servicesBeforeFault = 0;  // services with the prompt up before either comes
    int keysTyped = 0;
    int servicesInPrompt = 0;
    bool watching = true;  // off while passes run: reading the transcript on each is slow
} script;

// A prompt that should not wait but does is answered after this many
// services (a few seconds), so the test fails instead of hanging.
constexpr int rescueAfter = 3000;

bool promptShown() { return promptsIn(consoleTranscript()) > script.promptsBefore; }

// A window that passes its keys on and is offered a frame at every chance.
class FakeWindow : public Presenter {
public:
    void service() override {
        presenterDue = 1;
        if (!script.watching || !promptShown()) return;
        if (script.servicesBeforeFault > 0) {
            --script.servicesBeforeFault;
            return;
        }
        if (script.raiseInPrompt != 0) {
            const int number = script.raiseInPrompt;
            script.raiseInPrompt = 0;
            raise(number);
        }
        if (script.stopInPrompt) {
            script.stopInPrompt = false;
            requestStop();
        }
        const bool rescue = ++script.servicesInPrompt > rescueAfter;
        if ((script.answersPrompt || rescue) && script.keysTyped < 10000) {
            pushKey(singleKey('k'));
            ++script.keysTyped;
        }
    }
    void shutdown() override { presenterDue = 0; }
    bool closed() const override { return script.closed; }
    bool providesKeys() const override { return true; }
};

class Faults : public WayOutTest {
protected:
    void SetUp() override { begin(); }
    void TearDown() override { end(); }
    // A fresh start for each case of a table.
    void again() {
        end();
        begin();
    }
    void begin() {
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        installSignalHandlers();
        startProgram(slave, slave);
        fillColourTable();
        script = WindowScript{};
        script.promptsBefore = promptsIn(consoleTranscript());
        setPresenter(std::make_unique<FakeWindow>());
        presenterDue = 1;
        chooseKeySource();
        ASSERT_EQ(keySource(), KeySource::presenter);
    }
    void end() {
        presenterDue = 0;
        WayOutTest::TearDown();
        selectArithmeticMode(ArithmeticMode::coprocessor);
        drain(master);
        close(master);
        close(slave);
    }
    int master = -1, slave = -1;
};

enum class Fault { stopKey, closeRequest };

struct LoopCase {
    const char* loop;
    bool (*pass)();
    int row;  // the loop's count row
};

TEST_F(Faults, StopOrCloseBeforeAChosenPassBreaksThere) {
    const LoopCase loops[] = {{"trigonometric", &trigonometricPass, 6}, {"square root", &squareRootPass, 8}};
    struct Moment {
        ArithmeticMode mode;
        int chosenPass;  // the pass whose STOP test sees the request; 15001 is the last
    };
    const Moment moments[] = {{ArithmeticMode::coprocessor, 1},
                              {ArithmeticMode::coprocessor, 4321},
                              {ArithmeticMode::coprocessor, 15001},
                              {ArithmeticMode::software, 4321}};
    for (const Moment& moment : moments) {
        const ArithmeticMode mode = moment.mode;
        const int chosenPass = moment.chosenPass;
        for (const LoopCase& loop : loops) {
            for (Fault fault : {Fault::stopKey, Fault::closeRequest}) {
                {
                    SCOPED_TRACE(std::string(loop.loop) + (fault == Fault::stopKey ? ", STOP" : ", close") +
                                 (mode == ArithmeticMode::software ? ", software" : ", x87") + ", before pass " +
                                 std::to_string(chosenPass));
                    again();
                    selectArithmeticMode(mode);
                    testCounter = Single{};
                    script.watching = false;
                    int done = 0;
                    while (done + 1 < chosenPass && loop.pass()) ++done;
                    ASSERT_EQ(done, chosenPass - 1);
                    const Single counterBefore = testCounter;

                    if (fault == Fault::closeRequest) script.closed = true;
                    script.answersPrompt = fault == Fault::stopKey;
                    script.watching = true;
                    requestStop();
                    int passesAfter = 0;
                    const int code = exitCodeOf([&] {
                        loop.pass();
                        ++passesAfter;
                    });
                    EXPECT_EQ(code, 0);
                    EXPECT_EQ(passesAfter, 0);
                    EXPECT_EQ(testCounter.bits, counterBefore.bits) << "the broken pass did work";
                    const std::string counts = rowText(loop.row);
                    if (chosenPass > 1) {
                        EXPECT_NE(counts.find(" " + std::to_string(2 * (chosenPass - 2)) + " "), std::string::npos)
                            << counts;
                    }
                    const std::string transcript = consoleTranscript();
                    EXPECT_EQ(transcript.substr(transcript.size() - promptText.size() - 1), promptText + "\n");
                    EXPECT_NE(transcript.rfind("*Break*\n" + promptText), std::string::npos);
                    // A closed window is not waited for; with STOP one key ends the wait.
                    if (fault == Fault::closeRequest) {
                        EXPECT_EQ(script.keysTyped, 0);
                    } else {
                        EXPECT_GT(script.keysTyped, 0);
                    }
                    EXPECT_EQ(activePresenter(), nullptr);
                }
            }
        }
    }
}

TEST_F(Faults, SignalDuringTheFailurePromptKeepsTheFailureCode) {
    struct Case {
        const char* name;
        int signal;  // 0: the STOP key instead
    };
    struct When {
        const char* name;
        int services;  // the pause serves the presenter 50 times, the key wait after it
    };
    const When moments[] = {{"while the prompt is written", 0}, {"during the wait for a key", 200}};
    const Case faults[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}, {"STOP", 0}};
    for (const When& when : moments) {
        for (const Case& c : faults) {
            SCOPED_TRACE(std::string(c.name) + ", " + when.name);
            again();
            script.servicesBeforeFault = when.services;
            script.raiseInPrompt = c.signal;
            script.stopInPrompt = c.signal == 0;
            EXPECT_EQ(exitCodeOf([] { locate(0, 1); }), 255);
            EXPECT_TRUE(script.raiseInPrompt == 0 && !script.stopInPrompt) << "the prompt never came";
            EXPECT_EQ(script.servicesBeforeFault, 0);
            EXPECT_EQ(script.keysTyped, 0);
            const std::string transcript = consoleTranscript();
            EXPECT_EQ(transcript.find("*Break*", transcript.rfind("引数が有効範囲にありません")), std::string::npos);
            EXPECT_EQ(transcript.substr(transcript.size() - promptText.size() - 1), promptText + "\n");
        }
    }
}

}  // namespace
}  // namespace tarvenox::testing

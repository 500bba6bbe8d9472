// SPDX-License-Identifier: MIT
// TARVENOX_DISPLAY and the default order window, terminal, none.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/presenters/presenter_choice.h"

namespace tarvenox {
namespace {

struct NamedPresenter : Presenter {
    explicit NamedPresenter(std::string n) : name(std::move(n)) {}
    void service() override {}
    void shutdown() override {}
    std::string name;
};

std::unique_ptr<Presenter> openingWindow(const Settings&, std::string&) { return std::make_unique<NamedPresenter>("window"); }
std::unique_ptr<Presenter> openingTerminal(const Settings&, std::string&) { return std::make_unique<NamedPresenter>("terminal"); }
// Null together with a filled reason is how an opener reports failure. Later tests look for this
// exact text inside the error and the notice, so a change here must be made there too.
std::unique_ptr<Presenter> failingWindow(const Settings&, std::string& why) {
    why = "no display";
    return nullptr;
}
std::unique_ptr<Presenter> failingTerminal(const Settings&, std::string& why) {
    why = "no terminal";
    return nullptr;
}

// The order of the checks matters: a failed choice is told from a good one that has no presenter,
// which means running without a screen. The cast holds only because the openers passed in by these
// tests make a NamedPresenter or nothing.
std::string chosen(const PresenterChoice& choice) {
    if (!choice.ok) return "error";
    if (!choice.presenter) return "none";
    return static_cast<NamedPresenter&>(*choice.presenter).name;
}

// One row of the table. A null setting means the variable is unset, which is kept apart from an
// empty one, and a null opener stands for a presenter that the build does not contain.
struct Case {
    const char* setting;
    bool graphical;
    bool terminals;
    PresenterOpener window;
    PresenterOpener terminal;
    const char* expected;
};

TEST(PresenterChoice, SettingAndDefaultOrder) {
    // Unset or empty, the setting leaves the choice to the default order. In the fourth row the
    // window fails and the streams are not terminals, so the outcome is "none" although the
    // terminal's opener would have succeeded. A named presenter is taken or is an error, with no
    // falling back: "window" opens even without a graphical session, "terminal" needs the
    // terminals. Names are case-sensitive, so "Window" is an error.
    const Case cases[] = {
        {nullptr, true, true, openingWindow, openingTerminal, "window"},
        {nullptr, false, true, openingWindow, openingTerminal, "terminal"},
        {nullptr, true, true, failingWindow, openingTerminal, "terminal"},
        {nullptr, true, false, failingWindow, openingTerminal, "none"},
        {nullptr, false, false, openingWindow, openingTerminal, "none"},
        {nullptr, false, true, openingWindow, failingTerminal, "none"},
        {"", true, true, openingWindow, openingTerminal, "window"},
        {"none", true, true, openingWindow, openingTerminal, "none"},
        {"window", false, false, openingWindow, openingTerminal, "window"},
        {"window", true, true, failingWindow, openingTerminal, "error"},
        {"window", true, true, nullptr, openingTerminal, "error"},
        {"terminal", true, true, openingWindow, openingTerminal, "terminal"},
        {"terminal", true, false, openingWindow, openingTerminal, "error"},
        {"terminal", true, true, openingWindow, failingTerminal, "error"},
        {"Window", true, true, openingWindow, openingTerminal, "error"},
        {"sdl", true, true, openingWindow, openingTerminal, "error"},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so the unset setting gets a text of
        // its own.
        SCOPED_TRACE(std::string(c.setting ? c.setting : "(unset)") + " graphical=" +
                     std::to_string(c.graphical) + " terminals=" + std::to_string(c.terminals));
        PresenterSituation situation{c.setting, c.graphical, c.terminals};
        PresenterChoice choice = choosePresenter(situation, Settings{}, c.window, c.terminal);
        EXPECT_EQ(chosen(choice), c.expected);
        if (!choice.ok) {
            // The error has to fit on one line, so it must hold no line break, not even at its
            // end.
            EXPECT_FALSE(choice.error.empty());
            EXPECT_EQ(choice.error.find('\n'), std::string::npos);
        }
    }
}

TEST(PresenterChoice, ErrorNamesTheReason) {
    // The error quotes the rejected setting, and below it passes on the opener's own reason, so
    // that the user sees which of the two went wrong.
    PresenterChoice unknown = choosePresenter({"sdl", false, false}, Settings{}, openingWindow, openingTerminal);
    EXPECT_NE(unknown.error.find("sdl"), std::string::npos);
    PresenterChoice window = choosePresenter({"window", true, true}, Settings{}, failingWindow, openingTerminal);
    EXPECT_NE(window.error.find("no display"), std::string::npos);
}

// An automatic choice says in a line of its own each presenter it passed
// over and why; nothing when the first choice opens or none was there.
TEST(PresenterChoice, WhatIsPassedOverIsSaid) {
    struct Notice {
        bool graphical, terminals;
        PresenterOpener window, terminal;
        const char* expected;
    };
    // With both flags false the notice is empty, since nothing was there to be passed over. When
    // both openers fail there are two lines, in the order tried, and only the last one adds what
    // happens next.
    const Notice cases[] = {
        {true, true, openingWindow, openingTerminal, ""},
        {false, true, openingWindow, openingTerminal, ""},
        {false, false, openingWindow, openingTerminal, ""},
        {true, true, failingWindow, openingTerminal, "tarvenox: no window (no display)\n"},
        {true, false, failingWindow, openingTerminal, "tarvenox: no window (no display); running without a screen\n"},
        {true, true, nullptr, openingTerminal, "tarvenox: no window (not part of this build)\n"},
        {false, true, openingWindow, failingTerminal,
         "tarvenox: the terminal cannot show the screen (no terminal); running without one: Return runs the tests, "
         "Escape ends\n"},
        {true, true, failingWindow, failingTerminal,
         "tarvenox: no window (no display)\ntarvenox: the terminal cannot show the screen (no terminal); running "
         "without one: Return runs the tests, Escape ends\n"},
    };
    for (const Notice& c : cases) {
        SCOPED_TRACE(c.expected);
        ::testing::internal::CaptureStderr();
        PresenterChoice choice = choosePresenter({nullptr, c.graphical, c.terminals}, Settings{}, c.window, c.terminal);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
        // The same text is both printed during the choice and kept in the result, line ends
        // included.
        EXPECT_EQ(choice.notice, c.expected);
    }
    // In the background of its terminal (timeout) the terminal is not taken.
    ::testing::internal::CaptureStderr();
    PresenterSituation background{nullptr, false, true};
    // Set by name, since the braces above fill only the first three members. Both streams are
    // terminals and the opener would succeed, so this flag alone makes the outcome "none".
    background.inBackground = true;
    PresenterChoice passed = choosePresenter(background, Settings{}, openingWindow, openingTerminal);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(chosen(passed), "none");
    EXPECT_NE(passed.notice.find("in the background of its terminal"), std::string::npos) << passed.notice;
    // The same situation with the terminal asked for by name is refused instead of passed over.
    background.setting = "terminal";
    EXPECT_EQ(chosen(choosePresenter(background, Settings{}, openingWindow, openingTerminal)), "error");
    // An asked-for presenter that fails is an error, not a notice.
    EXPECT_EQ(choosePresenter({"window", true, true}, Settings{}, failingWindow, openingTerminal).notice, "");
}

// Whether both streams are terminals is read from the program's streams,
// whichever descriptors they are.
TEST(PresenterChoice, TheProgramsStreamsSayWhetherATerminalIsThere) {
    int master = -1, slave = -1, piped[2] = {-1, -1};
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(pipe(piped), 0);
    struct Streams {
        int input, output;
        bool terminals;
    };
    // One stream on a pipe is enough to lose the terminal, whichever side it is on.
    for (const Streams& c : {Streams{slave, slave, true}, Streams{piped[0], slave, false}, Streams{slave, piped[1], false}}) {
        setProgramStreams(c.input, c.output);
        const PresenterSituation situation = presenterSituation(Settings{}, programStreamFacts());
        EXPECT_EQ(situation.terminalsOnBoth, c.terminals) << c.input << " " << c.output;
        // Not this process's controlling terminal: nobody's foreground.
        EXPECT_FALSE(situation.inBackground);
    }
    // The streams are state of the whole process, so later tests need the usual 0 and 1 back, and
    // before the descriptors set above are closed.
    setProgramStreams(0, 1);
    for (int fd : {master, slave, piped[0], piped[1]}) close(fd);
}

// The settings record is read from the environment strings once; the display
// situation and the presenters get what it holds.
TEST(Settings, ReadOnceFromTheEnvironment) {
    // The entries are picked to mislead: TERMINAL begins like TERM, BROKEN has no equals sign, and
    // TARVENOX_DISPLAY comes twice. The array must outlive envp, which points into its strings.
    std::string strings[] = {"TARVENOX_DISPLAY=terminal", "DISPLAY=", "TARVENOX_DISPLAY=window", "NO87=  7",
                             "TERMINAL=x", "TERM=xterm", "WAYLAND_DISPLAY=wayland-0", "BROKEN"};
    std::vector<char*> envp;
    for (std::string& s : strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string name = "tarvenox", option = "/8";
    char* argv[] = {name.data(), option.data(), nullptr};
    const Settings settings = readSettings(2, argv, envp.data());
    // The program's own name is left out of the arguments.
    EXPECT_EQ(settings.arguments, std::vector<std::string>{"/8"});
    EXPECT_EQ(settings.display, "terminal");  // the first of two entries
    EXPECT_EQ(settings.no87, "  7");
    EXPECT_EQ(settings.term, "xterm");
    EXPECT_FALSE(settings.capture);
    EXPECT_TRUE(settings.graphicalSession);  // an empty DISPLAY is no session, Wayland is one
    EXPECT_STREQ(presenterSituation(settings, StreamFacts{}).setting, "terminal");
    // No arguments and no environment at all is accepted too, and means no graphical session.
    EXPECT_FALSE(readSettings(0, nullptr, nullptr).graphicalSession);
}

}  // namespace
}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/console/console.h"

#include <chrono>

#include "platform/console/console_texts.h"
#include "platform/machine/services.h"
#include "platform/keyboard/key_source.h"
#include "platform/keyboard/keyboard.h"
#include "platform/machine/any_key_wait.h"
#include "platform/machine/presenter.h"
#include "platform/machine/screen_shown.h"
#include "platform/machine/signals.h"
#include "platform/machine/stop.h"
#include "platform/machine/streams.h"
#include "platform/machine/wake.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"
#include "platform/text/shift_jis.h"

namespace tarvenox {
namespace {

// The console writes white on black whatever colour the program had set.
constexpr std::int16_t consoleForeground = 7;
constexpr std::int16_t consoleBackground = 0;

std::string transcript;  // Shift-JIS, '\n' for a line end
std::size_t transcriptWritten = 0;
// An answered prompt's line, left out of what standard output repeats.
std::size_t answeredFrom = 0, answeredTo = 0;

// The program's colour is put back exactly as it was, including the colour
// in effect after a screen mode change, which setColor could not restore.
template <typename Write>
void inConsoleColour(Write write) {
    const SavedColour saved = saveColour(screenModel());
    setColor(consoleForeground, consoleBackground);
    write();
    restoreColour(screenModel(), saved);
}

bool promptInterrupted() { return stopFlag != 0 || hangupFlag != 0; }

bool presenterClosed() {
    Presenter* presenter = activePresenter();
    return presenter && presenter->closed();
}

constexpr std::chrono::milliseconds promptPauseTime{500};

// About half a second, during which the presenter keeps being served (it
// wakes the pause with each frame) and typed keys are left to be discarded.
// True when a STOP or a hang-up came; either ends the pause at once.
bool promptPause() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point ends = Clock::now() + promptPauseTime;
    for (;;) {
        servicePresenter();
        if (promptInterrupted()) return true;
        const Clock::time_point now = Clock::now();
        if (now >= ends) return false;
        // Rounded up, so the last wait does not end a little early and spin.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(ends - now);
        waitForWake(nullptr, 0, static_cast<int>(left.count()), false);
    }
}

// True when a key answered.
bool waitForOneKey() {
    if (keySource() == KeySource::none) return false;  // nothing could ever answer
    screenShown();
    for (;;) {
        if (promptInterrupted() || presenterClosed()) return false;
        if (!pollKey().empty()) return true;
        if (keyInputEnded()) return false;
        waitForInput();
    }
}

// The transcript from transcriptWritten on, in UTF-8, to standard output.
void writeTranscriptFrom(bool wholeLine) {
    if (transcriptWritten >= transcript.size()) return;
    // From the background the terminal is the shell's: its screen stays as it is.
    if (inBackgroundOf(programOutput())) return;
    std::string shiftJis = transcript.substr(transcriptWritten);
    if (answeredTo > answeredFrom && answeredFrom >= transcriptWritten)
        shiftJis.erase(answeredFrom - transcriptWritten, answeredTo - answeredFrom);
    std::string text = shiftJisToUtf8(shiftJis);
    transcriptWritten = transcript.size();
    if (text.empty()) return;
    if (wholeLine && text.back() != '\n') text.push_back('\n');
    writeAll(programOutput(), text.data(), text.size());
}

}  // namespace

void consoleWrite(std::string_view shiftJis) {
    transcript.append(shiftJis);
    inConsoleColour([&] { writeText(shiftJis); });
}

void consoleLineEnd() {
    transcript.push_back('\n');
    inConsoleColour([] { lineEnd(); });
}

void closingPrompt() {
    // Nobody to answer: keys from a redirected input (a device such as
    // /dev/null included), output redirected, a hang-up or an end asked for.
    if (inputRedirected() || keySource() == KeySource::redirectedInput || outputRedirected() || hangupFlag) return;
    // A job in the background cannot be answered either.
    if (inBackgroundOf(programInput()) || inBackgroundOf(programOutput())) return;
    const std::size_t promptStart = transcript.size();
    consoleLineEnd();
    consoleWrite(closingPromptText);
    // Without a presenter nothing shows the prompt but standard output: it
    // goes there now, before the wait, and is not repeated at the end.
    if (activePresenter() == nullptr) writeTranscriptFrom(false);
    // A STOP now, or one that came during the report, only ends the wait
    // (the break path has already taken its own request).
    bool interrupted = promptPause();
    discardTypeAhead();
    bool answered = false;
    if (!interrupted) {
        setAnyKeyWait(true);
        answered = waitForOneKey();
        setAnyKeyWait(false);
    }
    discardTypeAhead();
    // A prompt answered on the presenter's screen is over: the end repeats
    // what the program said, not the question again.
    if (answered && promptStart >= transcriptWritten) {
        answeredFrom = promptStart;
        answeredTo = transcript.size();
    }
    consoleLineEnd();
}

void resetConsole() {
    transcript.clear();
    transcriptWritten = 0;
    answeredFrom = answeredTo = 0;
}

std::string consoleTranscript() { return shiftJisToUtf8(transcript); }

void writeConsoleToOutput() { writeTranscriptFrom(true); }

namespace {

[[maybe_unused]] const bool registered = addServiceReset(&resetConsole);
}  // namespace

}  // namespace tarvenox

/*
 * Decides once where keys come from and keeps the answer in keyboardState, which pollKey and
 * waitForInput consult afterwards. The remaining functions pass raw-mode changes on to the
 * terminal code, for the way out, job control and resets.
 */
#include "platform/keyboard/key_source.h"

#include <unistd.h>

#include "platform/keyboard/keyboard_state.h"
#include "platform/keyboard/redirected_input.h"
#include "platform/keyboard/terminal_raw_mode.h"
#include "platform/machine/services.h"
#include "platform/machine/presenter.h"
#include "platform/machine/streams.h"

namespace tarvenox {

KeyboardState keyboardState;

void chooseKeySource() {
    int input = programInput();
    Presenter* presenter = activePresenter();
    resetRedirectedInput();
    keyboardState.inputEnded = false;
    const bool presenterKeys = presenter && presenter->providesKeys();
    // A closed input is an empty one only when no presenter gives keys.
    const bool inputClosed = inputRedirected() && !isRedirected(input);
    KeySource& source = keyboardState.source;
    // A closed input with a presenter that gives keys falls through to the presenter; without one
    // it counts as redirected, so reading it can report the end.
    if (inputRedirected() && !(inputClosed && presenterKeys)) {
        source = KeySource::redirectedInput;
        if (presenter) presenter->setKeysEnabled(false);
    } else if (presenterKeys) {
        source = KeySource::presenter;
    } else if (isatty(input)) {
        source = KeySource::rawTerminal;
    } else {
        source = KeySource::none;
    }
}

KeySource keySource() { return keyboardState.source; }

void restoreKeyboard() { leaveTerminalRawMode(); }

void suspendKeyboard() { suspendTerminalRawMode(); }

void resumeKeyboard() { resumeTerminalRawMode(); }

void resetKeyboard() {
    // Raw mode goes off before the state is cleared, because that state holds the terminal's saved
    // settings.
    restoreKeyboard();
    keyboardState = KeyboardState{};
}

namespace {

[[maybe_unused]] const bool registered = addServiceReset(&resetKeyboard);
}  // namespace

}  // namespace tarvenox

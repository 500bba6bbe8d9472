#include "platform/keyboard/keyboard.h"

#include <unistd.h>

#include "platform/keyboard/key_source.h"
#include "platform/keyboard/redirected_input.h"
#include "platform/keyboard/terminal_input.h"
#include "platform/keyboard/type_ahead.h"
#include "platform/machine/presenter.h"
#include "platform/machine/streams.h"

namespace tarvenox {
namespace {
KeySource source = KeySource::none;
bool inputEnded = false;
}

void chooseKeySource() {
    int input = programInput();
    Presenter* presenter = activePresenter();
    resetRedirectedInput();
    inputEnded = false;
    const bool presenterKeys = presenter && presenter->providesKeys();
    // A closed input is an empty one only when no presenter gives keys.
    const bool inputClosed = inputRedirected() && !isRedirected(input);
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

KeySource keySource() { return source; }

KeyText pollKey() {
    servicePresenter();
    if (source == KeySource::rawTerminal) pumpTerminalInput(programInput());
    KeyText key = takeBufferedKey();
    if (!key.empty() || source != KeySource::redirectedInput) return key;
    if (readRedirectedKey(programInput(), key) == InputState::ended) inputEnded = true;
    return key;
}

bool keyInputEnded() { return inputEnded; }

void resetKeyboard() {
    restoreKeyboard();
    clearKeyBuffer();
    resetRedirectedInput();
    source = KeySource::none;
    inputEnded = false;
}

void discardTypeAhead() {
    // Whatever the presenter still holds comes in first, then goes with the rest.
    if (activePresenter()) runPresenter();
    clearKeyBuffer();
    if (source == KeySource::rawTerminal) discardTerminalInput(programInput());
}

void restoreKeyboard() { restoreTerminalInput(); }

}  // namespace tarvenox

#include "platform/keyboard/keyboard.h"

#include <termios.h>

#include "platform/keyboard/key_source.h"
#include "platform/keyboard/keyboard_state.h"
#include "platform/keyboard/redirected_input.h"
#include "platform/keyboard/terminal_key_pump.h"
#include "platform/keyboard/terminal_raw_mode.h"
#include "platform/keyboard/type_ahead.h"
#include "platform/machine/presenter.h"
#include "platform/machine/signals.h"
#include "platform/machine/stop.h"
#include "platform/machine/streams.h"

namespace tarvenox {
namespace {

// Keys from a terminal on standard input when no presenter passes keys on.
// Raw mode goes on at the first read and stays until the way out. The quit
// key (Ctrl and backslash) keeps its signal, whose handler requests STOP, so
// a break works even while nobody reads the terminal. Ctrl+C and Ctrl+Z are
// plain keys.
//
// Decodes whatever the terminal has into the key buffer. A terminal that has
// gone away counts as a hang-up.
void pumpInputTerminal(int fd) {
    if (!keyboardState.terminalOpen) return;
    enterTerminalRawMode(fd, true);
    if (!pumpTerminalKeys(fd, keyboardState.terminalDecoder)) {
        keyboardState.terminalOpen = false;
        hangupFlag = 1;
        requestStop();
    }
}

void discardInputTerminal(int fd) {
    if (terminalRawModeActive()) tcflush(fd, TCIFLUSH);
    keyboardState.terminalDecoder.clear();
}

}  // namespace

KeyText pollKey() {
    servicePresenter();
    const KeySource source = keySource();
    if (source == KeySource::rawTerminal) pumpInputTerminal(programInput());
    KeyText key = takeBufferedKey();
    if (!key.empty() || source != KeySource::redirectedInput) return key;
    if (readRedirectedKey(programInput(), key) == InputState::ended) keyboardState.inputEnded = true;
    return key;
}

bool keyInputEnded() { return keyboardState.inputEnded; }

void discardTypeAhead() {
    // Whatever the presenter still holds comes in first, then goes with the rest.
    if (activePresenter()) runPresenter();
    clearKeyBuffer();
    if (keySource() == KeySource::rawTerminal) discardInputTerminal(programInput());
}

}  // namespace tarvenox

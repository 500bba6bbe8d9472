// SPDX-License-Identifier: MIT
#include "platform/keyboard/key_source.h"

#include <unistd.h>

#include "platform/keyboard/private/keyboard_state.h"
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
    // Any input that is not a terminal gives the keys: a stream (file, pipe,
    // socket) always; a closed input or a device such as /dev/null (cron,
    // nohup, a desktop launcher) only when no presenter gives keys, and then
    // its end ends the program.
    const bool keysFromInput = isRedirected(input) || (!isatty(input) && !presenterKeys);
    KeySource& source = keyboardState.source;
    if (keysFromInput) {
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

#include "platform/keyboard/key_source.h"

#include <unistd.h>

#include "platform/keyboard/redirected_input.h"
#include "platform/keyboard/terminal_raw_mode.h"
#include "platform/machine/presenter.h"
#include "platform/machine/streams.h"

namespace tarvenox {
namespace {
KeySource source = KeySource::none;
}

void chooseKeySource() {
    int input = programInput();
    Presenter* presenter = activePresenter();
    resetRedirectedInput();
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

void restoreKeyboard() { leaveTerminalRawMode(); }

}  // namespace tarvenox

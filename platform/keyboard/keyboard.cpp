// SPDX-License-Identifier: MIT
#include "platform/keyboard/keyboard.h"

#include <poll.h>
#include <termios.h>

#include "platform/keyboard/key_source.h"
#include "platform/keyboard/private/keyboard_state.h"
#include "platform/keyboard/redirected_input.h"
#include "platform/keyboard/terminal_key_pump.h"
#include "platform/keyboard/terminal_raw_mode.h"
#include "platform/keyboard/type_ahead.h"
#include "platform/machine/frame_clock.h"
#include "platform/machine/presenter.h"
#include "platform/machine/signals.h"
#include "platform/machine/stop.h"
#include "platform/machine/streams.h"
#include "platform/machine/wake.h"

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
    // Stopped and continued in the background: the terminal is not ours.
    if (!keyboardState.terminalOpen || terminalRawModeSuspended() || inBackgroundOf(fd)) return;
    enterTerminalRawMode(fd, true);
    if (!pumpTerminalKeys(fd, keyboardState.terminalDecoder)) {
        keyboardState.terminalOpen = false;
        hangupFlag = 1;
        requestStop();
    }
}

void discardInputTerminal(int fd) {
    // From the background (or stopped) the terminal's input is the shell's.
    if (terminalRawModeActive() && !terminalRawModeSuspended() && !inBackgroundOf(fd)) tcflush(fd, TCIFLUSH);
    keyboardState.terminalDecoder.clear();
}

// A presenter without a frame clock is served this often while waiting.
constexpr int unclockedPresenterMs = 16;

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

void waitForInput() {
    const KeyboardState& k = keyboardState;
    if (k.typeAheadCount != 0 || k.inputEnded || k.redirectedEnded) return;
    pollfd input{programInput(), POLLIN, 0};
    int watched = 0;
    int timeoutMs = -1;
    if (k.source == KeySource::redirectedInput) {
        watched = 1;
    } else if (k.source == KeySource::rawTerminal && k.terminalOpen && !terminalRawModeSuspended() &&
               !inBackgroundOf(input.fd)) {
        watched = 1;
        if (k.terminalDecoder.holding()) {
            const std::uint64_t now = monotonicMilliseconds();
            const std::uint64_t ends = k.terminalDecoder.holdEnds();
            timeoutMs = ends > now ? static_cast<int>(ends - now) : 0;
        }
    }
    const bool unclocked = activePresenter() && !frameClockRunning();
    if (unclocked && (timeoutMs < 0 || timeoutMs > unclockedPresenterMs)) timeoutMs = unclockedPresenterMs;
    waitForWake(&input, watched, timeoutMs);
    if (unclocked) presenterDue = 1;  // the wait stood in for the clock
}

bool keyInputEnded() { return keyboardState.inputEnded; }

void discardTypeAhead() {
    // Whatever the presenter still holds comes in first, then goes with the rest.
    if (activePresenter()) runPresenter();
    clearKeyBuffer();
    if (keySource() == KeySource::rawTerminal) discardInputTerminal(programInput());
}

}  // namespace tarvenox

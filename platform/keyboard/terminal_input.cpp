/*
 * Feeds one terminal's keys to the program, and turns the end of that terminal into a hang-up with
 * a STOP request.
 */
#include "platform/keyboard/terminal_input.h"

#include <termios.h>

#include "platform/keyboard/terminal_keyboard.h"
#include "platform/machine/signals.h"
#include "platform/machine/stop.h"

namespace tarvenox {
namespace {
TerminalKeyDecoder decoder;
// Never goes back to true, so later pumps return at once and the hang-up is reported once.
bool terminalOpen = true;
}  // namespace

void pumpTerminalInput(int fd) {
    if (!terminalOpen) return;
    enterTerminalRawMode(fd, true);
    if (!pumpTerminalKeys(fd, decoder)) {
        terminalOpen = false;
        hangupFlag = 1;
        requestStop();
    }
}

void discardTerminalInput(int fd) {
    if (terminalRawModeActive()) tcflush(fd, TCIFLUSH);
    decoder.clear();
}

void restoreTerminalInput() { leaveTerminalRawMode(); }

}  // namespace tarvenox

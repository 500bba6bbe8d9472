// SPDX-License-Identifier: MIT
#include "platform/keyboard/terminal_raw_mode.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "platform/keyboard/private/keyboard_state.h"
#include "platform/machine/streams.h"

namespace tarvenox {
SignalFlag rawModeFd = -1;
SignalFlag rawModeSuspended = 0;

bool enterTerminalRawMode(int fd, bool keepQuitSignal) {
    // Holds for another fd and while suspended too; saving again here could replace the original
    // attributes with raw ones.
    if (rawModeFd >= 0) return true;
    struct termios attributes {};
    if (tcgetattr(fd, &attributes) != 0) return false;
    keyboardState.savedAttributes = attributes;
    attributes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    attributes.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
    if (keepQuitSignal) {
        // Only the quit character still signals.
        attributes.c_cc[VINTR] = _POSIX_VDISABLE;
        attributes.c_cc[VSUSP] = _POSIX_VDISABLE;
        attributes.c_lflag |= ISIG;
    } else {
        attributes.c_lflag &= ~ISIG;
    }
    attributes.c_cflag &= ~(CSIZE | PARENB);
    attributes.c_cflag |= CS8;
    attributes.c_cc[VMIN] = 0;
    attributes.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &attributes) != 0) return false;
    keyboardState.rawAttributes = attributes;
    rawModeSuspended = 0;
    rawModeFd = fd;
    return true;
}

void leaveTerminalRawMode() {
    const int fd = rawModeFd;
    if (fd < 0) return;
    rawModeFd = -1;
    // Suspended, the saved modes went back already; in the background the
    // modes are the shell's now (and setting them would stop the process).
    if (rawModeSuspended || inBackgroundOf(fd)) return;
    // tcsetattr is async-signal-safe; TCSANOW so a stopped output never
    // holds the way out.
    tcsetattr(fd, TCSANOW, &keyboardState.savedAttributes);
}

bool terminalRawModeActive() { return rawModeFd >= 0; }

void suspendTerminalRawMode() {
    const int fd = rawModeFd;
    // Already given back: a stop in the background leaves the shell's modes.
    if (fd < 0 || rawModeSuspended) return;
    rawModeSuspended = 1;
    tcsetattr(fd, TCSANOW, &keyboardState.savedAttributes);
}

void resumeTerminalRawMode() {
    const int fd = rawModeFd;
    // From the background, tcsetattr would raise SIGTTOU, which by default stops the job again.
    // Returning here leaves rawModeSuspended as it was, so a later call can still resume.
    if (fd < 0 || tcgetpgrp(fd) != getpgrp()) return;
    // The shell may have set its own modes meanwhile: raw mode as taken.
    if (tcsetattr(fd, TCSANOW, &keyboardState.rawAttributes) == 0) rawModeSuspended = 0;
}

bool terminalRawModeSuspended() { return rawModeSuspended != 0; }

}  // namespace tarvenox

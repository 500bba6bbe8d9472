// SPDX-License-Identifier: MIT
#include "steps/key_loop.h"

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/pc98_keys.h"
#include "platform/machine/program_end.h"
#include "platform/machine/screen_shown.h"
#include "platform/machine/stop.h"
#include "platform/screen/screen_operations.h"

namespace tarvenox {
namespace {

constexpr KeyText returnKey = singleKey(pc98::returnCode);
constexpr KeyText escapeKey = singleKey(pc98::escapeCode);

}  // namespace

KeyChoice waitForReturnOrEscape() {
    screenShown();
    for (;;) {
        checkStop();
        KeyText keyText = pollKey();
        if (keyInputEnded()) endProgram(0);  // the end of the input ends the program normally
        if (keyText == returnKey) return KeyChoice::returnKey;
        if (keyText == escapeKey) return KeyChoice::escapeKey;
        // Between empty polls the processor is given back until a key, a
        // frame or a signal may have come, so a waiting screen costs nothing.
        if (keyText.empty()) waitForInput();
    }
}

void quitProgram() {
    checkStop();
    clearScreen();
    endProgram(0);
}

}  // namespace tarvenox

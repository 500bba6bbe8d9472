#include "steps/key_loop.h"

#include <time.h>

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/pc98_keys.h"
#include "platform/machine/program_end.h"
#include "platform/machine/screen_shown.h"
#include "platform/machine/stop.h"
#include "platform/screen/display.h"

namespace tarvenox {
namespace {

constexpr KeyText returnKey = singleKey(pc98::returnCode);
constexpr KeyText escapeKey = singleKey(pc98::escapeCode);

// Between empty polls the processor is given back for less than a
// millisecond, so a screen that waits for a key does not keep a core busy.
void yieldBriefly() {
    timespec interval{0, 900000L};
    nanosleep(&interval, nullptr);
}

}  // namespace

KeyChoice waitForReturnOrEscape() {
    screenShown();
    for (;;) {
        checkStop();
        KeyText keyText = pollKey();
        if (keyInputEnded()) endProgram(0);  // the end of the input ends the program normally
        if (keyText == returnKey) return KeyChoice::returnKey;
        if (keyText == escapeKey) return KeyChoice::escapeKey;
        if (keyText.empty()) yieldBriefly();
    }
}

void quitProgram() {
    checkStop();
    clearScreen();
    endProgram(0);
}

}  // namespace tarvenox

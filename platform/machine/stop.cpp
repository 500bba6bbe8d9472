#include "platform/machine/stop.h"

#include "platform/console/console.h"
#include "platform/console/console_texts.h"
#include "platform/keyboard/keyboard.h"
#include "platform/machine/program_end.h"

namespace tarvenox {

volatile std::sig_atomic_t stopFlag = 0;

namespace {
bool breaking = false;
struct BreakingMark {
    BreakingMark() { breaking = true; }
    ~BreakingMark() { breaking = false; }
};
}  // namespace

void breakProgram() {
    stopFlag = 0;
    if (breaking) endProgram(0);  // a STOP tested on the way out
    BreakingMark mark;
    discardTypeAhead();
    consoleWrite(breakText);
    closingPrompt();
    endProgram(0);
}

}  // namespace tarvenox

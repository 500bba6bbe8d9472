#include "platform/console/console.h"
#include "platform/console/console_texts.h"
#include "platform/ending/ways_out.h"
#include "platform/keyboard/keyboard.h"
#include "platform/machine/program_end.h"

namespace tarvenox {
namespace {
bool breaking = false;
struct BreakingMark {
    BreakingMark() { breaking = true; }
    ~BreakingMark() { breaking = false; }
};
}  // namespace

void breakPath() {
    if (breaking) endProgram(0);  // a STOP tested on the way out
    BreakingMark mark;
    discardTypeAhead();
    consoleWrite(breakText);
    closingPrompt();
}

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
// The x87's settings as the unit choice takes them over and gives them back.
#include "platform/arith/x87_settings.h"

#include <cstdint>

#include "platform/arith/arithmetic.h"

namespace tarvenox::x87 {
namespace {

// The control word the runtime had before the unit was taken over.
bool runtimeWordSaved = false;
std::uint16_t runtimeControlWord = 0x037F;

}  // namespace

void saveRuntimeSettings() {
    if (runtimeWordSaved) return;
    runtimeControlWord = native::controlWord();
    runtimeWordSaved = true;
}

void useMode(bool nativeUnit) {
    unit::softwareMode = !nativeUnit;
    if (nativeUnit) {
        native::initialise();
        native::loadControlWord(native::coprocessorControlWord);
    }
    // Software mode keeps its settings in the software unit; the hardware
    // control word stays as the runtime has it.
}

bool nativeInUse() { return !unit::softwareMode; }

void giveBack() {
    native::initialise();
    native::loadControlWord(runtimeControlWord);
}

}  // namespace tarvenox::x87

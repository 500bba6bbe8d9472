// Coprocessor or software mode, decided once at start-up.
#include "platform/arith/unit_choice.h"

#include <cstdint>
#include <algorithm>

#include "platform/arith/arithmetic.h"

namespace tarvenox {
namespace {


// The control word the runtime had before the unit was taken over.
bool runtimeWordSaved = false;
std::uint16_t runtimeControlWord = 0x037F;

}  // namespace

UnitChoice chooseUnit(const std::optional<std::string>& no87) {
    UnitChoice choice;
    if (no87) {
        choice.mode = ArithmeticMode::software;
        choice.echo = no87->substr(std::min(no87->find_first_not_of(' '), no87->size()));
    }
    // On x86-64 the unit is always present.
    return choice;
}

void selectArithmeticMode(ArithmeticMode mode) {
    if (!runtimeWordSaved) {
        runtimeControlWord = native::controlWord();
        runtimeWordSaved = true;
    }
    unit::softwareMode = mode == ArithmeticMode::software;
    if (mode == ArithmeticMode::coprocessor) {
        native::initialise();
        native::loadControlWord(native::coprocessorControlWord);
    }
    // Software mode keeps its settings in the software unit; the hardware
    // control word stays as the runtime has it.
}

// The mode is kept once, where the operations read it.
ArithmeticMode arithmeticMode() { return unit::softwareMode ? ArithmeticMode::software : ArithmeticMode::coprocessor; }

int coprocessorClass() { return arithmeticMode() == ArithmeticMode::coprocessor ? 3 : 0; }

void resetArithmeticUnit() {
    native::initialise();
    native::loadControlWord(runtimeControlWord);
}

}  // namespace tarvenox

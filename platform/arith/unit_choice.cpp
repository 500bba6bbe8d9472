// SPDX-License-Identifier: MIT
// Coprocessor or software mode, decided once at start-up.
#include "platform/arith/unit_choice.h"

#include <algorithm>

#include "platform/arith/processor.h"
#include "platform/arith/x87_settings.h"

namespace tarvenox {
namespace {

constexpr ArithmeticMode onlyUnit = hasX87 ? ArithmeticMode::coprocessor : ArithmeticMode::software;

}  // namespace

UnitChoice chooseUnit(const std::optional<std::string>& no87) {
    UnitChoice choice;
    choice.mode = onlyUnit;  // on x86-64 the x87 is always present; elsewhere there is none
    if (no87) {
        choice.mode = ArithmeticMode::software;
        choice.echo = no87->substr(std::min(no87->find_first_not_of(' '), no87->size()));
    }
    return choice;
}

void selectArithmeticMode(ArithmeticMode mode) {
    if constexpr (hasX87) {
        x87::saveRuntimeSettings();
        x87::useMode(mode == ArithmeticMode::coprocessor);
    } else {
        (void)mode;  // the software unit is the only one
    }
}

// The mode is kept once, where the operations read it.
ArithmeticMode arithmeticMode() {
    if constexpr (hasX87) return x87::nativeInUse() ? ArithmeticMode::coprocessor : ArithmeticMode::software;
    return ArithmeticMode::software;
}

int coprocessorClass() { return arithmeticMode() == ArithmeticMode::coprocessor ? 3 : 0; }

void resetArithmeticUnit() {
    if constexpr (hasX87) x87::giveBack();
}

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// Which unit does the arithmetic: decided once at start-up, before anything
// is drawn, from the NO87 environment switch.
#include <optional>
#include <string>

namespace tarvenox {

enum class ArithmeticMode { coprocessor, software };

struct UnitChoice {
    ArithmeticMode mode = ArithmeticMode::coprocessor;
    std::string echo;  // text to write to standard output (followed by CR LF); empty: nothing
};

// From the NO87 setting (unset: the coprocessor where there is one, the
// software unit elsewhere). Leading blanks are not echoed.
UnitChoice chooseUnit(const std::optional<std::string>& no87);

// Installs the chosen unit and its settings (control word 0x1332). Without an
// x87 the software unit is installed whatever is asked.
void selectArithmeticMode(ArithmeticMode mode);
ArithmeticMode arithmeticMode();
int coprocessorClass();  // 0 in software mode, 3 on an x86-64's x87

// End of program: the unit reset and the runtime's settings given back.
void resetArithmeticUnit();

}  // namespace tarvenox

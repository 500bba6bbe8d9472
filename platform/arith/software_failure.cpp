// SPDX-License-Identifier: MIT
// The error of a status word and the software unit's failure paths, shared
// by every processor.
#include "platform/arith/software_checked.h"
#include "platform/arith/software_unit.h"
#include "platform/arith/x87_format.h"

#include "platform/machine/failure.h"

namespace tarvenox::unit {

int errorOfStatus(std::uint16_t status) {
    if (status & native::zeroDivideFlag) return divisionByZero;
    return overflowError;
}

// The software unit's sticky status bits are tested where the native path
// reads the status word, with the same error order (software_checked.h). The
// two cold functions below are called from the inlined operations of a
// translation unit fixed to the software unit, so their own return address
// is the failing place.

void softwareFailure(int error, const void* place) {
    software::statusFlags = 0;
    raiseError(error, place);
}

void softwareStatusFailure() {
    softwareFailure(errorOfStatus(software::statusFlags), __builtin_return_address(0));
}

void softwareArgumentFailure() {
    softwareFailure(argumentErrorOf(software::statusFlags), __builtin_return_address(0));
}

}  // namespace tarvenox::unit

// SPDX-License-Identifier: MIT
// The native unit's failure paths. They are called from the inline
// operations, so their return address lies in the program's own code: that
// is the failing place.
#include "platform/arith/arithmetic.h"
#include "platform/machine/failure.h"

namespace tarvenox::unit {

void nativeStatusFailure(std::uint16_t status) {
    native::clearExceptions();
    raiseError(errorOfStatus(status), __builtin_return_address(0));
}

void nativeStoreFailure() {
    std::uint16_t status = native::statusWord();
    native::clearExceptions();
    int error = (status & native::errorFlags) ? errorOfStatus(status) : overflowError;
    raiseError(error, __builtin_return_address(0));
}

void nativeIndefiniteCheck() {
    std::uint16_t status = native::statusWord();
    if ((status & native::errorFlags) == 0) return;
    native::clearExceptions();
    raiseError(errorOfStatus(status), __builtin_return_address(0));
}

void nativeArgumentFailure() {
    std::uint16_t status = native::statusWord();
    native::clearExceptions();
    int error = (status & native::errorFlags) ? errorOfStatus(status) : argumentOutOfRange;
    raiseError(error, __builtin_return_address(0));
}

}  // namespace tarvenox::unit

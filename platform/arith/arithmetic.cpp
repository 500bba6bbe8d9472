// The out-of-line parts of the arithmetic operations: their failure paths and
// the software-mode branch.
#include "platform/arith/arithmetic.h"

#include "platform/machine/failure.h"

namespace tarvenox::unit {

int errorOfStatus(std::uint16_t status) {
    if (status & native::invalidFlag) return overflowError;
    if (status & native::zeroDivideFlag) return divisionByZero;
    return overflowError;
}

// __builtin_return_address(0) of these lies in the operation's caller: the
// operations are inline, so that is the program's own code.
void nativeStatusFailure(std::uint16_t status) {
    native::clearExceptions();
    raiseError(errorOfStatus(status), __builtin_return_address(0));
}

void nativeSquareRootFailure(std::uint16_t ftstStatus) {
    native::clearExceptions();
    int error = native::isBelowZero(ftstStatus) ? argumentOutOfRange : errorOfStatus(ftstStatus);
    raiseError(error, __builtin_return_address(0));
}

void nativeSineFailure(std::uint16_t rangeStatus) {
    native::clearExceptions();
    int error = native::isInsideSineRange(rangeStatus) ? errorOfStatus(rangeStatus) : argumentOutOfRange;
    raiseError(error, __builtin_return_address(0));
}

// ---- Software mode ----
// Until the software unit is wired in, this branch runs the unit's own
// instructions too. Each function is called directly from the program's code,
// so its own return address is the failing place.

namespace {

[[noreturn, gnu::cold]] void failAt(int error, const void* place) {
    native::clearExceptions();
    raiseError(error, place);
}

inline void testStatus(std::uint16_t status, const void* place) {
    if (status & native::errorFlags) [[unlikely]]
        failAt(errorOfStatus(status), place);
}

}  // namespace

long double softwareLoad(Single value) { return native::loadSingle(value); }

Single softwareStore(long double value) {
    Single result;
    testStatus(native::storeSingle(value, result), __builtin_return_address(0));
    return result;
}

long double softwareAdd(long double left, Single right) { return native::addSingle(left, right); }

long double softwareSubtract(long double left, Single right) { return native::subtractSingle(left, right); }

long double softwareMultiply(long double left, Single right) { return native::multiplySingle(left, right); }

long double softwareDivide(long double left, Single right) { return native::divideSingle(left, right); }

long double softwareSquareRoot(long double value) {
    std::uint16_t status = native::testValue(value);
    if (native::isBelowZero(status)) failAt(argumentOutOfRange, __builtin_return_address(0));
    testStatus(status, __builtin_return_address(0));
    return native::squareRootOf(value);
}

long double softwareSine(long double radians) {
    std::uint16_t status = native::compareMagnitudeWithSineLimit(radians);
    if (!native::isInsideSineRange(status)) failAt(argumentOutOfRange, __builtin_return_address(0));
    testStatus(status, __builtin_return_address(0));
    return native::sineOf(radians);
}

long double softwareFloorValue(long double value) {
    std::uint16_t status;
    long double result = native::floorOf(value, status);
    testStatus(status, __builtin_return_address(0));
    return result;
}

std::int16_t softwareRoundToInt16(long double value) {
    std::int16_t result;
    testStatus(native::storeInt16(value, result), __builtin_return_address(0));
    return result;
}

long double softwareInt16ToValue(std::int16_t value) { return native::loadInt16(value); }

Comparison softwareCompareValues(long double left, long double right) {
    std::uint16_t status = native::compareWith(left, right);
    testStatus(status, __builtin_return_address(0));
    if (status & native::conditionC3) return Comparison::equal;
    if (status & native::conditionC0) return Comparison::less;
    return Comparison::greater;
}

}  // namespace tarvenox::unit

// SPDX-License-Identifier: MIT
// The failing place: where the program's code called the failing operation,
// relative to the executable's load address, and how it is written.
#include <gtest/gtest.h>
#include <link.h>

#include <cstdint>
#include <string>

#include "platform/arith/arithmetic.h"
#include "platform/arith/software_checked.h"
#include "platform/arith/unit_choice.h"
#include "platform/machine/failure.h"
#include "support/failure_hooks.h"
#include "support/unit_modes.h"

namespace tarvenox {
namespace {

using testing::RaisedError;
using testing::throwingHook;

// The format and the default hook do not depend on how the caller was
// compiled: they run once, in the binary with the run-time choice.
#if !defined(TARVENOX_UNIT_NATIVE) && !defined(TARVENOX_UNIT_SOFTWARE)
std::string formatted(std::uint32_t place) {
    char text[10];
    formatFailingPlace(place, text);
    return text;
}

TEST(FailingPlace, Format) {
    EXPECT_EQ(formatted(0), "0000:0000");
    EXPECT_EQ(formatted(0x0001ABCDu), "0001:ABCD");
    EXPECT_EQ(formatted(0x12345678u), "1234:5678");
    EXPECT_EQ(formatted(0xFFFFFFFFu), "FFFF:FFFF");
}

TEST(FailingPlace, RelativeToTheLoadAddress) {
    std::uintptr_t bias = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            *static_cast<std::uintptr_t*>(data) = info->dlpi_addr;
            return 1;
        },
        &bias);
    const void* address = reinterpret_cast<const void*>(&formatted);
    EXPECT_EQ(failingPlace(address), std::uint32_t(reinterpret_cast<std::uintptr_t>(address) - bias));
}
#endif

// Cold functions are laid out in one piece, so their calls to the unit's
// failure path lie a little after their start (more in unoptimised builds).
[[gnu::noinline, gnu::cold]] void overflowingStore() {
    store(multiply(load(singleFromFloat(3.0E+38f)), singleFromFloat(10.0f)));
}
[[gnu::noinline, gnu::cold]] void negativeSquareRoot() { store(squareRoot(load(singleFromFloat(-1.0f)))); }

bool liesAfter(std::uint32_t place, const void* code) {
    std::uint32_t start = failingPlace(code);
    return place > start && place < start + 1024;
}

bool liesInFunction(std::uint32_t place, void (*function)()) {
    // Not in the failure path itself, which is not the program's code.
    const void* failurePaths[] = {
        reinterpret_cast<const void*>(&raiseError),
        reinterpret_cast<const void*>(&unit::softwareStatusFailure),
        reinterpret_cast<const void*>(&unit::softwareArgumentFailure),
#if !defined(TARVENOX_UNIT_SOFTWARE)  // arithmetic.h fixes every unit to software without an x87
        reinterpret_cast<const void*>(&unit::nativeStoreFailure),
        reinterpret_cast<const void*>(&unit::nativeArgumentFailure),
#endif
    };
    for (const void* path : failurePaths)
        if (liesAfter(place, path)) return false;
    return liesAfter(place, reinterpret_cast<const void*>(function));
}

class FailurePlaceTest : public ::testing::TestWithParam<ArithmeticMode> {
protected:
    void SetUp() override {
        selectArithmeticMode(GetParam());
        previousHook = setFailureHook(&throwingHook);
    }
    void TearDown() override {
        setFailureHook(previousHook);
        resetArithmeticUnit();
    }
    static RaisedError caught(void (*work)()) {
        try {
            work();
        } catch (const RaisedError& error) {
            return error;
        }
        return {0, 0};
    }
    FailureHook previousHook = nullptr;
};

TEST_P(FailurePlaceTest, IsInTheCallingCode) {
    RaisedError overflow = caught(&overflowingStore);
    RaisedError root = caught(&negativeSquareRoot);
    EXPECT_EQ(overflow.number, overflowError);
    EXPECT_EQ(root.number, argumentOutOfRange);
    EXPECT_TRUE(liesInFunction(overflow.place, &overflowingStore)) << overflow.place;
    EXPECT_TRUE(liesInFunction(root.place, &negativeSquareRoot)) << root.place;
    // The same step fails at the same place.
    EXPECT_EQ(caught(&overflowingStore).place, overflow.place);
}

INSTANTIATE_TEST_SUITE_P(Modes, FailurePlaceTest, ::testing::ValuesIn(testing::testedModes()), testing::modeName);

#if !defined(TARVENOX_UNIT_NATIVE) && !defined(TARVENOX_UNIT_SOFTWARE)
// Until the full report is installed: message and place on standard error, exit 255.
TEST(FailureDeathTest, DefaultHookEndsWith255) {
    EXPECT_EXIT(
        {
            selectArithmeticMode(ArithmeticMode::coprocessor);
            store(divide(load(singleFromFloat(1.0f)), singleFromFloat(0.0f)));
        },
        ::testing::ExitedWithCode(255), "0 で除算しました\nerror 11 at address [0-9A-F]{4}:[0-9A-F]{4}");
}
#endif

}  // namespace
}  // namespace tarvenox

// SPDX-License-Identifier: MIT
// What choosing a unit does to the x87's settings.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/arith/native_unit.h"
#include "platform/arith/unit_choice.h"

namespace tarvenox {
namespace {

// Bits the settings decide: exception masks, precision, rounding.
constexpr std::uint16_t settingBits = 0x0F3F;

TEST(UnitChoice, CoprocessorModeSetsTheUnit) {
    native::loadControlWord(0x0C7F);  // truncating, single precision
    selectArithmeticMode(ArithmeticMode::coprocessor);
    EXPECT_EQ(arithmeticMode(), ArithmeticMode::coprocessor);
    EXPECT_EQ(coprocessorClass(), 3);
    EXPECT_EQ(native::controlWord() & settingBits, 0x033F);
    resetArithmeticUnit();
    EXPECT_EQ(native::controlWord() & settingBits, 0x0C7F & settingBits);
}

TEST(UnitChoice, SoftwareModeLeavesTheHardwareSettings) {
    std::uint16_t runtimeWord = native::controlWord();
    selectArithmeticMode(ArithmeticMode::software);
    EXPECT_EQ(arithmeticMode(), ArithmeticMode::software);
    EXPECT_EQ(coprocessorClass(), 0);
    EXPECT_EQ(native::controlWord(), runtimeWord);
    resetArithmeticUnit();
    EXPECT_EQ(native::controlWord(), runtimeWord);
}

}  // namespace
}  // namespace tarvenox

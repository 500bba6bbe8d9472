// The NO87 rule, and what choosing a unit does to the unit's settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/arith/native_unit.h"
#include "platform/arith/unit_choice.h"
#include "platform/machine/settings.h"

namespace tarvenox {
namespace {

UnitChoice chooseFrom(std::vector<std::string> strings) {
    std::vector<char*> envp;
    for (std::string& s : strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    return chooseUnit(readSettings(0, nullptr, envp.data()).no87);
}

struct ChoiceCase {
    const char* name;
    std::vector<std::string> environment;
    ArithmeticMode mode;
    const char* echo;
};

TEST(UnitChoice, No87Rule) {
    const ArithmeticMode coprocessor = ArithmeticMode::coprocessor;
    const ArithmeticMode software = ArithmeticMode::software;
    const ChoiceCase cases[] = {
        {"empty environment", {}, coprocessor, ""},
        {"other strings only", {"PATH=/bin", "HOME=/root"}, coprocessor, ""},
        {"value", {"PATH=/bin", "NO87=no coprocessor"}, software, "no coprocessor"},
        {"leading blanks skipped", {"NO87=  two blanks "}, software, "two blanks "},
        {"blanks only", {"NO87=   "}, software, ""},
        {"empty value", {"NO87="}, software, ""},
        {"a tab is not a blank", {"NO87=\tx"}, software, "\tx"},
        {"longer name", {"NO87X=1"}, coprocessor, ""},
        {"longer name, then the switch", {"NO87X=1", "NO87=yes"}, software, "yes"},
        {"lower case", {"no87=1"}, coprocessor, ""},
        {"no equals sign", {"NO87"}, coprocessor, ""},
        {"only the first counts", {"NO87=  first", "NO87=second"}, software, "first"},
        {"first blank, second not", {"NO87= ", "NO87=second"}, software, ""},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitChoice choice = chooseFrom(c.environment);
        EXPECT_EQ(choice.mode, c.mode);
        EXPECT_EQ(choice.echo, c.echo);
    }
    EXPECT_EQ(chooseUnit(std::nullopt).mode, coprocessor);
}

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

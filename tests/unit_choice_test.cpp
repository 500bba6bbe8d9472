// SPDX-License-Identifier: MIT
// The NO87 rule and the unit it chooses (the x87's settings: unit_choice_x87_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/arith/processor.h"
#include "platform/arith/unit_choice.h"
#include "platform/machine/settings.h"

namespace tarvenox {
namespace {

// Takes the same path as a program start: the strings become an environment block, readSettings
// picks NO87 out of it and chooseUnit turns that into a mode and an echo. The strings come by
// value because envp needs writable char pointers, and they have to stay alive until the call is
// over.
UnitChoice chooseFrom(std::vector<std::string> strings) {
    std::vector<char*> envp;
    for (std::string& s : strings) envp.push_back(s.data());
    // The null pointer ends the block, as in any envp. There is no count, so without it the reader
    // would run past the vector.
    envp.push_back(nullptr);
    return chooseUnit(readSettings(0, nullptr, envp.data()).no87);
}

// One row of the rule. The strings keep their order, since with NO87 given twice the order
// decides. An empty echo goes with both modes, so only the mode tells an unset NO87 from a blank
// one.
struct ChoiceCase {
    const char* name;
    std::vector<std::string> environment;
    ArithmeticMode mode;
    const char* echo;
};

TEST(UnitChoice, No87Rule) {
    // Unset, the x87 where there is one; NO87 always gives the software unit.
    const ArithmeticMode coprocessor = hasX87 ? ArithmeticMode::coprocessor : ArithmeticMode::software;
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
    // Skips the environment and hands over the missing value directly.
    EXPECT_EQ(chooseUnit(std::nullopt).mode, coprocessor);
}

// Without an x87 there is nothing to choose: the software unit, class 0.
TEST(UnitChoice, CoprocessorModeIsTheX87WhereThereIsOne) {
    selectArithmeticMode(ArithmeticMode::coprocessor);
    EXPECT_EQ(arithmeticMode(), hasX87 ? ArithmeticMode::coprocessor : ArithmeticMode::software);
    EXPECT_EQ(coprocessorClass(), hasX87 ? 3 : 0);
    // Selected straight over the other mode, without a reset between, so the class has to drop to
    // 0 and not stay at 3.
    selectArithmeticMode(ArithmeticMode::software);
    EXPECT_EQ(arithmeticMode(), ArithmeticMode::software);
    EXPECT_EQ(coprocessorClass(), 0);
    // The selection outlives the test body, so it is undone here for later tests in the same
    // process.
    resetArithmeticUnit();
}

}  // namespace
}  // namespace tarvenox

// SPDX-License-Identifier: MIT
// The benchmarks' preparation of a timed loop (support/loop_state.h): the
// program's own state before the loop, and after the loop the screen a
// whole measurement run shows; a state or a screen that is not the
// program's is found.
#include <gtest/gtest.h>

#include "platform/machine/failure.h"
#include "support/failure_hooks.h"
#include "support/loop_state.h"
#include "support/services_fixture.h"
#include "support/unit_modes.h"

namespace tarvenox::testing {
namespace {

using loopState::TimedTest;

class LoopStateTest : public ServicesTest, public ::testing::WithParamInterface<ArithmeticMode> {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        setFailureHook(&throwingHook);
    }
};

TEST_P(LoopStateTest, EachTestsLoopStartsInTheProgramsStateAndEndsOnItsScreen) {
    for (const TimedTest test : {TimedTest::sine, TimedTest::squareRoot}) {
        SCOPED_TRACE(test == TimedTest::sine ? "sine" : "square root");
        EXPECT_EQ(loopState::prepare(test, GetParam()), "");
        loopState::runLoop(test);
        EXPECT_EQ(loopState::finish(test), "");
        // Passes timed one by one, stopped inside the loop, then finished.
        ASSERT_EQ(loopState::prepare(test, GetParam()), "");
        for (int pass = 0; pass < 20000; ++pass) loopState::runPass(test);
        EXPECT_EQ(loopState::finish(test), "");
    }
}

TEST_P(LoopStateTest, AStateOrScreenNotTheProgramsIsFound) {
    // The sine at sin(0): the factor the run sets was never set.
    ASSERT_EQ(loopState::prepare(TimedTest::sine, GetParam()), "");
    sineFactor = Single{};
    EXPECT_NE(loopState::stateMismatch(TimedTest::sine, GetParam()).find("sine factor"), std::string::npos);

    // A counter that does not start at 0.
    ASSERT_EQ(loopState::prepare(TimedTest::squareRoot, GetParam()), "");
    testCounter = singleFromFloat(2.0f);
    EXPECT_NE(loopState::stateMismatch(TimedTest::squareRoot, GetParam()).find("counter"), std::string::npos);

    // A loop that wrote its count elsewhere.
    ASSERT_EQ(loopState::prepare(TimedTest::sine, GetParam()), "");
    loopState::runLoop(TimedTest::sine);
    locate(6, 40);
    printText("7");
    EXPECT_NE(loopState::finish(TimedTest::sine).find("row 6 column 40"), std::string::npos);

    // The square root's loop on the screen of the sine's: not the program's.
    ASSERT_EQ(loopState::prepare(TimedTest::sine, GetParam()), "");
    loopState::runLoop(TimedTest::squareRoot);
    EXPECT_NE(loopState::finish(TimedTest::squareRoot), "");
}

INSTANTIATE_TEST_SUITE_P(Units, LoopStateTest, ::testing::ValuesIn(testedModes()), modeName);

}  // namespace
}  // namespace tarvenox::testing

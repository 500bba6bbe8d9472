// SPDX-License-Identifier: MIT
#pragma once
// The units a test runs on: both, or only the one its translation unit is
// fixed to (TARVENOX_UNIT_NATIVE, TARVENOX_UNIT_SOFTWARE), as the timed loops
// are compiled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/arith/unit_choice.h"

namespace tarvenox::testing {

inline std::vector<ArithmeticMode> testedModes() {
#if defined(TARVENOX_UNIT_NATIVE)
    return {ArithmeticMode::coprocessor};
#elif defined(TARVENOX_UNIT_SOFTWARE)
    return {ArithmeticMode::software};
#else
    return {ArithmeticMode::coprocessor, ArithmeticMode::software};
#endif
}

// The test's name for a unit.
inline std::string modeName(const ::testing::TestParamInfo<ArithmeticMode>& info) {
    return info.param == ArithmeticMode::coprocessor ? "coprocessor" : "software";
}

}  // namespace tarvenox::testing

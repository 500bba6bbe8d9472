// SPDX-License-Identifier: MIT
#pragma once
// The one reset around every in-process test: the services as they are
// before start-up, and the same again afterwards, so no test leaves state
// behind for the next. Fixtures derive from it and add their own set-up.
#include <gtest/gtest.h>

#include "platform/machine/services.h"

namespace tarvenox::testing {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { resetServices(); }
    void TearDown() override { resetServices(); }
};

}  // namespace tarvenox::testing

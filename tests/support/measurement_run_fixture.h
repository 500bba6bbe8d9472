// SPDX-License-Identifier: MIT
#pragma once
// A measurement run in the test process: the ways out as start-up installs
// them with the exit function throwing, the services as start-up leaves
// them, and the program's streams on a pipe of the test's, so that the
// break's closing prompt does not wait.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/ending/ways_out.h"
#include "platform/machine/program_end.h"
#include "platform/machine/streams.h"
#include "support/measurement_fixture.h"
#include "support/services_fixture.h"

namespace tarvenox::testing {

class MeasurementRunTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        installWaysOut();
        startServices();
        ASSERT_EQ(pipe(fds), 0);
        setProgramStreams(fds[0], fds[1]);
        setExitFunction(&throwingExit);
    }
    void TearDown() override {
        ServicesTest::TearDown();
        close(fds[0]);
        close(fds[1]);
    }
    int fds[2] = {-1, -1};
};

}  // namespace tarvenox::testing

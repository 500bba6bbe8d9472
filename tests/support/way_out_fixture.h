// SPDX-License-Identifier: MIT
#pragma once
// In-process ways out: the real failure hook and end steps, with an exit
// function that throws instead of ending the test process, and the program's
// standard input and output replaced by the test's descriptors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/console/console.h"
#include "platform/ending/ways_out.h"
#include "platform/keyboard/key_source.h"
#include "platform/machine/failure.h"
#include "platform/machine/presenter.h"
#include "platform/machine/program_end.h"
#include "platform/machine/signals.h"
#include "platform/machine/stop.h"
#include "platform/machine/streams.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"
#include "platform/text/shift_jis.h"
#include "support/failure_hooks.h"
#include "support/services_fixture.h"

namespace tarvenox::testing {


// The ways out as start-up installs them, with the exit function throwing.
class WayOutTest : public ServicesTest {
protected:
    // input, output: the program's standard input and output for the test.
    void startProgram(int input, int output) {
        installWaysOut();
        setProgramStreams(input, output);
        chooseKeySource();
        setExitFunction(&throwingExit);
        setScreenMode(88, 3, absent, absent, 1);
        setCursorVisible(0);
        clearScreen();
    }

    static const TextCell& cell(int row, int column) { return screenModel().text[row - 1][column - 1]; }
    // A row of the text plane in UTF-8, trailing blanks cut.
    static std::string rowText(int row, const TextPlane& plane = screenModel().text) {
        std::string text;
        for (const TextCell& c : plane[row - 1])
            if (c.half != CellHalf::right) text += cellCharacterToUtf8(c.character);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

    // Whatever has been written to a descriptor the test reads, without waiting.
    static std::string drain(int fd) {
        int flags = fcntl(fd, F_GETFL);
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
        fcntl(fd, F_SETFL, flags);
        return text;
    }

};

}  // namespace tarvenox::testing

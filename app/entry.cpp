// SPDX-License-Identifier: MIT
// Start-up: the arithmetic unit, the presenter, the key source, then the
// program's own steps and the main screen.
#include "app/entry.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "steps/color_table.h"
#include "app/command_line_answers.h"
#include "app/command_tail_options.h"
#include "app/main_screen.h"
#include "measurement/pace.h"
#include "platform/arith/clock.h"
#include "platform/arith/unit_choice.h"
#include "platform/capture/capture.h"
#include "platform/ending/ways_out.h"
#include "platform/keyboard/key_source.h"
#include "platform/machine/failure.h"
#include "platform/machine/program_end.h"
#include "platform/machine/services.h"
#include "platform/machine/settings.h"
#include "platform/machine/signals.h"
#include "platform/machine/stop.h"
#include "platform/machine/streams.h"
#include "platform/machine/user_messages.h"
#include "platform/machine/wake.h"
#include "platform/report/result_report.h"
#include "platform/screen/screen_operations.h"

namespace tarvenox {

void programEntry(int argc, char** argv, char** envp, PresenterChooser openPresenter) {
    resetServices();
    installWaysOut();
    installSignalHandlers();
    setProgramStreams(STDIN_FILENO, STDOUT_FILENO);
    guardStandardStreams();

    const Settings settings = readSettings(argc, argv, envp);
    // Before anything else is written or opened: the answer is all a user
    // asking for it expects.
    if (const CommandLineAnswer answer = commandLineAnswer(settings.arguments); answer != CommandLineAnswer::none) {
        const std::string text = answerText(answer);
        // As GNU programs do: an answer that could not be written fails (the
        // end steps say why).
        endAtStartUp(writeAll(programOutput(), text.data(), text.size()) ? 0 : 1);
    }
    // Without its wake-up pipe a wait could miss a key or STOP for good.
    if (!prepareWakePipe()) {
        std::fprintf(stderr, "tarvenox: cannot make the wake-up pipe: %s\n", std::strerror(errno));
        endAtStartUp(1);
    }
    UnitChoice unit = chooseUnit(settings.no87);
    if (!unit.echo.empty()) {
        std::string line = unit.echo + "\r\n";
        writeAll(programOutput(), line.data(), line.size());
    }
    selectArithmeticMode(unit.mode);

    // The settings' own lines come before a presenter can cover the terminal.
    if (settings.capture && !settings.capture->empty()) initCapture(settings.capture->c_str());
    initReport(settingText(settings.report));

    std::unique_ptr<Presenter> presenter;
    std::string error;
    if (!openPresenter(settings, programStreamFacts(), presenter, error)) {
        tellUser(error);
        endAtStartUp(1);
    }
    setPresenter(std::move(presenter));
    chooseKeySource();

    std::string paceWarning;
    setPace(paceFromSetting(settingText(settings.pace), paceWarning));
    if (!paceWarning.empty()) std::fprintf(stderr, "%s\n", paceWarning.c_str());
    loadTimeZone();
    setCommandLine(settings.arguments);

    checkStop();
    setScreenMode(88, 3, absent, absent, 1);
    checkStop();
    setCursorVisible(0);
    checkStop();
    fillColourTable();
    checkStop();
    applyCommandTailOptions();
    mainScreen();
}

}  // namespace tarvenox

/*
 * Turns the display setting, the session and the standard streams into one presenter or an error.
 * A setting that is given is binding: if its presenter cannot open, the choice comes back with ok
 * false and a message. Without one, window and terminal are tried in turn, and a failure only
 * moves on to the next, down to no presenter.
 */
#include "platform/machine/display_choice.h"

#include <unistd.h>

#include <string_view>

#include "platform/text/printable_setting.h"

namespace tarvenox {
namespace {

// A null opener becomes an ordinary failure with a reason, so callers need to test only the
// returned pointer.
std::unique_ptr<Presenter> tryOpen(PresenterOpener opener, const Settings& settings, std::string& whyNot) {
    if (!opener) {
        whyNot = "not part of this build";
        return nullptr;
    }
    return opener(settings, whyNot);
}

DisplayChoice failed(std::string error) {
    DisplayChoice choice;
    choice.ok = false;
    choice.error = std::move(error);
    return choice;
}

bool isSet(const char* value) { return value && *value; }

}  // namespace

DisplayChoice chooseDisplay(const DisplaySituation& situation, const Settings& settings, PresenterOpener window,
                            PresenterOpener terminal) {
    DisplayChoice choice;
    std::string whyNot;
    if (isSet(situation.setting)) {
        std::string_view setting = situation.setting;
        if (setting == "none") return choice;
        if (setting == "window") {
            choice.presenter = tryOpen(window, settings, whyNot);
            if (!choice.presenter) return failed("tarvenox: TARVENOX_DISPLAY=window: no window could be opened: " + whyNot);
            return choice;
        }
        if (setting == "terminal") {
            if (!situation.terminalsOnBoth)
                return failed("tarvenox: TARVENOX_DISPLAY=terminal: standard input and output must be a terminal");
            choice.presenter = tryOpen(terminal, settings, whyNot);
            if (!choice.presenter) return failed("tarvenox: TARVENOX_DISPLAY=terminal: the terminal cannot be used: " + whyNot);
            return choice;
        }
        return failed("tarvenox: TARVENOX_DISPLAY=" + printableSetting(setting) +
                      " is not one of window, terminal, none");
    }
    if (situation.graphicalSession) {
        choice.presenter = tryOpen(window, settings, whyNot);
        if (choice.presenter) return choice;
    }
    // Reasons left in whyNot are not reported on this path: when nothing opens, ok stays true and
    // the presenter null.
    if (situation.terminalsOnBoth) choice.presenter = tryOpen(terminal, settings, whyNot);
    return choice;
}

DisplaySituation currentDisplaySituation(const Settings& settings) {
    DisplaySituation situation;
    // Points into the text held by settings.display, so the situation must not outlive settings or
    // a change to that field.
    situation.setting = settingText(settings.display);
    situation.graphicalSession = settings.graphicalSession;
    situation.terminalsOnBoth = isatty(0) && isatty(1);
    return situation;
}

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/presenters/presenter_choice.h"

#include <string_view>

#include "platform/machine/user_messages.h"
#include "platform/text/printable_setting.h"

namespace tarvenox {
namespace {

// Decides which presenter, if any, shows the screen, and opens it through the two openers passed
// in. A non-empty setting is binding: it ends in the presenter named, in none, or in a failed
// choice, with no fallback. Otherwise the window is tried before the terminal, and a refusal
// becomes a line of the notice while the choice stays ok. whyNot carries an opener's reason from
// tryOpen into those messages.
std::unique_ptr<Presenter> tryOpen(PresenterOpener opener, const Settings& settings, std::string& whyNot) {
    if (!opener) {
        whyNot = "not part of this build";
        return nullptr;
    }
    return opener(settings, whyNot);
}

PresenterChoice failed(std::string error) {
    PresenterChoice choice;
    choice.ok = false;
    choice.error = std::move(error);
    return choice;
}

bool isSet(const char* value) { return value && *value; }

// Taking the terminal from there would stop the process (SIGTTOU).
constexpr const char* backgroundReason =
    "the program runs in the background of its terminal, as under timeout without --foreground";

void tell(PresenterChoice& choice, const std::string& line) {
    tellUser(line);
    choice.notice += line + "\n";
}

}  // namespace

PresenterChoice choosePresenter(const PresenterSituation& situation, const Settings& settings, PresenterOpener window,
                                PresenterOpener terminal) {
    PresenterChoice choice;
    std::string whyNot;
    if (isSet(situation.setting)) {
        std::string_view setting = situation.setting;
        // The untouched choice is ok with a null presenter, so running without a screen counts as
        // success.
        if (setting == "none") return choice;
        if (setting == "window") {
            choice.presenter = tryOpen(window, settings, whyNot);
            if (!choice.presenter) return failed("tarvenox: TARVENOX_DISPLAY=window: no window could be opened: " + whyNot);
            return choice;
        }
        if (setting == "terminal") {
            if (!situation.terminalsOnBoth)
                return failed("tarvenox: TARVENOX_DISPLAY=terminal: standard input and output must be a terminal");
            if (situation.inBackground) return failed("tarvenox: TARVENOX_DISPLAY=terminal: " + std::string(backgroundReason));
            choice.presenter = tryOpen(terminal, settings, whyNot);
            if (!choice.presenter) return failed("tarvenox: TARVENOX_DISPLAY=terminal: the terminal cannot be used: " + whyNot);
            return choice;
        }
        // The comparisons above are exact, so "Window" or a trailing blank ends here too.
        return failed("tarvenox: TARVENOX_DISPLAY=" + printableSetting(setting) +
                      " is not one of window, terminal, none");
    }
    // Each presenter passed over is said in a line of its own, before the
    // next one can cover the terminal: a user never faces a blank pane
    // unawares.
    if (situation.graphicalSession) {
        choice.presenter = tryOpen(window, settings, whyNot);
        if (choice.presenter) return choice;
        tell(choice, "tarvenox: no window (" + whyNot + ")" +
                         (situation.terminalsOnBoth ? "" : "; running without a screen"));
    }
    // Tested before the opener is called, as opening from the background could stop the process.
    // Without terminals on both streams neither branch runs: the window's line, if there was one,
    // has already said that no screen follows.
    if (situation.terminalsOnBoth && situation.inBackground) {
        tell(choice, "tarvenox: the terminal cannot show the screen (" + std::string(backgroundReason) +
                         "); running without one");
    } else if (situation.terminalsOnBoth) {
        // May still hold the window's reason, which must not appear as the terminal's.
        whyNot.clear();
        choice.presenter = tryOpen(terminal, settings, whyNot);
        if (!choice.presenter)
            tell(choice, "tarvenox: the terminal cannot show the screen (" + whyNot +
                             "); running without one: Return runs the tests, Escape ends");
    }
    return choice;
}

PresenterSituation presenterSituation(const Settings& settings, const StreamFacts& streams) {
    PresenterSituation situation;
    // A bare pointer that owns nothing: the text behind it must live until choosePresenter has
    // read it.
    situation.setting = settingText(settings.display);
    situation.graphicalSession = settings.graphicalSession;
    situation.terminalsOnBoth = streams.terminalsOnBoth;
    situation.inBackground = streams.inBackground;
    return situation;
}

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// What the command line and the environment say, read once at start-up into
// one record and passed down: no other code reads the environment.
#include <optional>
#include <string>
#include <vector>

namespace tarvenox {

struct Settings {
    std::vector<std::string> arguments;      // the command line after the program's name
    std::optional<std::string> no87;         // NO87: software arithmetic
    std::optional<std::string> display;      // TARVENOX_DISPLAY
    std::optional<std::string> scale;        // TARVENOX_SCALE
    std::optional<std::string> capture;      // TARVENOX_CAPTURE
    std::optional<std::string> report;       // TARVENOX_REPORT
    std::optional<std::string> pace;         // TARVENOX_PACE
    std::optional<std::string> noColour;     // NO_COLOR
    std::optional<std::string> colourTerm;   // COLORTERM
    std::optional<std::string> term;         // TERM
    std::optional<std::string> videoDriver;  // SDL_VIDEODRIVER, as asked for by the user
    bool graphicalSession = false;           // DISPLAY or WAYLAND_DISPLAY set and not empty
};

// From the program's arguments (argv[0] is its name) and its environment
// strings (NULL-terminated, may be nullptr); of two entries with one name the
// first counts. Never fails.
Settings readSettings(int argc, char** argv, char** envp);

// An optional setting's text, or nullptr when unset.
inline const char* settingText(const std::optional<std::string>& setting) {
    return setting ? setting->c_str() : nullptr;
}

}  // namespace tarvenox

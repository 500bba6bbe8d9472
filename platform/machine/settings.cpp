// SPDX-License-Identifier: MIT
#include "platform/machine/settings.h"

#include <cstring>
#include <utility>

namespace tarvenox {

// Copies the arguments and the known environment variables into one record of owned strings, in a
// single pass over the environment against a table of names.
Settings readSettings(int argc, char** argv, char** envp) {
    Settings settings;
    for (int i = 1; i < argc; ++i) settings.arguments.emplace_back(argv[i]);
    std::optional<std::string> display, wayland;
    // The last two names fill locals: only whether either is non-empty is kept.
    const std::pair<const char*, std::optional<std::string>*> names[] = {
        {"NO87", &settings.no87},
        {"TARVENOX_DISPLAY", &settings.display},
        {"TARVENOX_SCALE", &settings.scale},
        {"TARVENOX_CAPTURE", &settings.capture},
        {"TARVENOX_REPORT", &settings.report},
        {"TARVENOX_PACE", &settings.pace},
        {"NO_COLOR", &settings.noColour},
        {"COLORTERM", &settings.colourTerm},
        {"TERM", &settings.term},
        {"SDL_VIDEODRIVER", &settings.videoDriver},
        {"DISPLAY", &display},
        {"WAYLAND_DISPLAY", &wayland},
    };
    for (char** entry = envp; entry != nullptr && *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals == nullptr) continue;
        // The lengths must agree as well: for NO=1 the length is 2, and strncmp alone would match
        // NO87.
        const std::size_t length = static_cast<std::size_t>(equals - *entry);
        // A filled field is skipped, so the first entry wins; NO87= still sets its field, to an
        // empty string.
        for (const auto& [name, field] : names)
            if (!*field && std::strlen(name) == length && std::strncmp(*entry, name, length) == 0)
                *field = std::string(equals + 1);
    }
    settings.graphicalSession = (display && !display->empty()) || (wayland && !wayland->empty());
    return settings;
}

}  // namespace tarvenox

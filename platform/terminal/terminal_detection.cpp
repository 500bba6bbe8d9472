// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_detection.h"

#include <cstring>

namespace tarvenox {
namespace {

// Maps three environment strings to a colour depth and a choice of block characters.
// terminalStyleFor tests them in a fixed order through string helpers that accept null, so the
// first match decides and a missing value simply matches nothing.
bool contains(const char* haystack, const char* needle) {
    return haystack != nullptr && std::strstr(haystack, needle) != nullptr;
}

bool startsWith(const char* s, const char* prefix) {
    return s != nullptr && std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

// Terminals whose families have long shown SGR 90-97 and 100-107.
bool hasBrightColours(const char* term) {
    if (term == nullptr) return false;
    if (contains(term, "16color") || contains(term, "88color")) return true;
    static const char* const families[] = {"xterm", "screen", "tmux", "rxvt", "putty", "konsole", "gnome", "vte",
                                           "alacritty", "kitty", "foot", "wezterm", "iterm", "mintty", "st-", "Eterm"};
    for (const char* family : families)
        if (startsWith(term, family)) return true;
    // Bare st is compared whole, since as a prefix it would also accept other names that begin
    // with those two letters.
    return std::strcmp(term, "st") == 0;
}

}  // namespace

TerminalStyle terminalStyleFor(const char* noColour, const char* colourTerm, const char* term) {
    TerminalStyle style;
    const bool console = startsWith(term, "linux") || startsWith(term, "vt") || startsWith(term, "cons");
    style.quadrants = !console;
    // An empty noColour counts as unset. Any other value, even "0", beats the colour claims tested
    // below but leaves quadrants as set above.
    if (noColour != nullptr && noColour[0] != 0) {
        style.depth = ColourDepth::none;
    } else if (contains(colourTerm, "truecolor") || contains(colourTerm, "24bit") || contains(term, "-direct")) {
        style.depth = ColourDepth::direct;
    } else if (contains(term, "256color")) {
        style.depth = ColourDepth::indexed256;
    } else if (hasBrightColours(term)) {
        style.depth = ColourDepth::sixteen;
    } else {
        style.depth = ColourDepth::eight;
    }
    return style;
}

}  // namespace tarvenox

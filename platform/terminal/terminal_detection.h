// SPDX-License-Identifier: MIT
#pragma once
// What a text terminal can show, judged from the environment's words on it.
#include <cstdint>

namespace tarvenox {

// What the terminal can show. sixteen: the eight colours and their bright
// counterparts (SGR 90-97, 100-107).
enum class ColourDepth : std::uint8_t { none, eight, sixteen, indexed256, direct };

struct TerminalStyle {
    ColourDepth depth = ColourDepth::direct;
    // The quadrant blocks (U+2596..U+259F); without them only the half
    // blocks of the old PC code page (the Linux console's font).
    bool quadrants = true;
};

// From NO_COLOR, COLORTERM and TERM (each may be null), as a terminal program
// is expected to. Without a word on 24-bit or 256 colours, the terminal
// families that have long had the bright colours get sixteen; the Linux
// console, the old video terminals and an unknown or missing TERM get the
// eight everybody has.
TerminalStyle terminalStyleFor(const char* noColour, const char* colourTerm, const char* term);

}  // namespace tarvenox

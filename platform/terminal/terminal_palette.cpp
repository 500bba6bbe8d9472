// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_palette.h"

#include <algorithm>
#include <cstdlib>

#include "platform/screen/compose.h"

namespace tarvenox {
namespace {

int distance(Rgb a, Rgb b) {
    const int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
    return dr * dr + dg * dg + db * db;
}

// What the terminal makes of a colour; equal for colours it shows alike.
int shownAs(Rgb rgb, ColourDepth depth) {
    switch (depth) {
    case ColourDepth::none: return nearestEight(rgb) != 0 ? 1 : 0;
    case ColourDepth::eight: return nearestEight(rgb);
    case ColourDepth::sixteen: return nearestSixteen(rgb);
    case ColourDepth::indexed256: return nearestIndexed256(rgb);
    case ColourDepth::direct: return rgb.red << 16 | rgb.green << 8 | rgb.blue;
    }
    return 0;
}

}  // namespace

std::uint8_t nearestSixteen(Rgb colour) {
    // Hue from the channels at least half as strong as the strongest;
    // greys by their level: dark grey is the bright black, light grey the
    // plain white. The graphics' strong colours (level 15) are the bright
    // ones, their level-10 shades the plain ones.
    const int strongest = std::max({colour.red, colour.green, colour.blue});
    if (strongest < 64) return 0;
    const int half = (strongest + 1) / 2;
    const int hue = (colour.red >= half ? 1 : 0) | (colour.green >= half ? 2 : 0) | (colour.blue >= half ? 4 : 0);
    if (hue == 7) return strongest < 160 ? 8 : strongest < 224 ? 7 : 15;
    return static_cast<std::uint8_t>(hue | (strongest >= 224 ? 8 : 0));
}

std::uint8_t nearestEight(Rgb colour) {
    // A channel counts when it is at least half on: dark grey (7 of 15)
    // becomes black, so text stays readable on the table's background.
    return static_cast<std::uint8_t>((colour.red >= 128 ? 1 : 0) | (colour.green >= 128 ? 2 : 0) |
                                     (colour.blue >= 128 ? 4 : 0));
}

std::uint8_t nearestIndexed256(Rgb colour) {
    static const int levels[6] = {0, 95, 135, 175, 215, 255};
    auto nearestLevel = [](int value) {
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if (std::abs(levels[i] - value) < std::abs(levels[best] - value)) best = i;
        return best;
    };
    const int r = nearestLevel(colour.red), g = nearestLevel(colour.green), b = nearestLevel(colour.blue);
    const Rgb cube{static_cast<std::uint8_t>(levels[r]), static_cast<std::uint8_t>(levels[g]),
                   static_cast<std::uint8_t>(levels[b])};
    const int average = (colour.red + colour.green + colour.blue) / 3;
    int grey = (average - 8 + 5) / 10;  // ramp 232..255: 8, 18 .. 238
    grey = grey < 0 ? 0 : grey > 23 ? 23 : grey;
    const std::uint8_t level = static_cast<std::uint8_t>(8 + grey * 10);
    const Rgb ramp{level, level, level};
    if (distance(ramp, colour) < distance(cube, colour)) return static_cast<std::uint8_t>(232 + grey);
    return static_cast<std::uint8_t>(16 + 36 * r + 6 * g + b);
}

void ColourKeys::use(const GraphicsPalette& palette, ColourDepth depth) {
    // Each graphics colour gets the key of the first colour the terminal
    // shows identically; without colour the key is whether it is lit.
    std::array<int, 16> seen{};
    for (int c = 0; c < 16; ++c) seen[c] = shownAs(paletteColour(palette, c), depth);
    for (int c = 0; c < 16; ++c) {
        int first = c;
        for (int d = 0; d < c; ++d) {
            if (seen[d] == seen[c]) {
                first = d;
                break;
            }
        }
        key_[c] = static_cast<std::uint8_t>(depth == ColourDepth::none ? seen[c] : first);
        if (first == c) keyColour_[key_[c]] = paletteColour(palette, c);
    }
}

}  // namespace tarvenox

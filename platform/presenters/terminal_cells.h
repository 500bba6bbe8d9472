#pragma once
// How one 8 x 16 cell of the PC-9801 screen becomes one cell of a text
// terminal: its character in its text colour over the colour of the graphics
// beneath, or, where no text stands, a block character in two colours that
// draws the graphics at half-cell resolution.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/screen/screen_model.h"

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

// From NO_COLOR, COLORTERM and TERM, as a terminal program is expected to.
// Without a word on 24-bit or 256 colours, the terminal families that have
// long had the bright colours get sixteen; the Linux console, the old video
// terminals and an unknown or missing TERM get the eight everybody has.
TerminalStyle terminalStyleFor(const char* noColor, const char* colorTerm, const char* term);

struct TerminalCell {
    // UTF-8, NUL-terminated; empty for the right half of a double-width
    // character (the left half's character covers it).
    char character[8] = {' ', 0, 0, 0, 0, 0, 0, 0};
    bool wide = false;  // the left half of a double-width character
    bool plain = false;  // no colours: the terminal's own
    bool blink = false;
    bool reverse = false;
    Rgb foreground{};
    Rgb background{};

    friend bool operator==(const TerminalCell& a, const TerminalCell& b);
};
static_assert(sizeof(TerminalCell) == 18, "compared byte for byte: no padding");

// Quadrant bits of a block picture.
enum : std::uint8_t { topLeft = 1, topRight = 2, bottomLeft = 4, bottomRight = 8 };

// The graphics of one cell reduced to two colours: the quadrants in pattern
// show ink, the others paper. Colours are keys (see CellRenderer).
struct BlockPicture {
    std::uint8_t pattern = 0;
    std::uint8_t ink = 0;
    std::uint8_t paper = 0;
    friend bool operator==(const BlockPicture&, const BlockPicture&) = default;
};

// Renders cells of a screen model for one terminal style.
class CellRenderer {
public:
    explicit CellRenderer(TerminalStyle style);

    // Call when the palette may have changed (and before the first cell).
    void usePalette(const GraphicsPalette& palette);

    // The cell at row, column (0-based) as the terminal shows it. For a
    // double-width character the left half carries it; the right half is
    // its continuation.
    TerminalCell cellAt(const ScreenModel& model, int row, int column) const;

    // The graphics rule alone, for one cell's block of the shown page.
    BlockPicture pictureOf(const GraphicsPlane& page, int row, int column) const;
    // The most common colour key in a block of width cells (1 or 2).
    std::uint8_t paperUnder(const GraphicsPlane& page, int row, int column, int width) const;

    // A colour key as the terminal is given it.
    Rgb colourOfKey(std::uint8_t key) const { return keyColour_[key & 15]; }
    std::uint8_t keyOf(std::uint8_t graphicsColour) const { return key_[graphicsColour & 15]; }

    const TerminalStyle& style() const { return style_; }

private:
    TerminalCell graphicsCell(const GraphicsPlane& page, int row, int column) const;

    // A cell's block with the neighbouring quadrants' edges around it.
    static constexpr int marginX = 5, marginY = 9;
    static constexpr int regionWidth = cellWidth + 2 * marginX, regionHeight = cellHeight + 2 * marginY;
    using Keys = std::uint8_t[regionHeight][regionWidth];
    struct QuadrantVote {
        int counts[16] = {};
        int line = -1;  // the key of the one-pixel line that claims it
    };
    // The 4 x 8 quadrant at x, y of a region.
    static QuadrantVote voteOf(const Keys& keys, int x, int y, std::uint8_t paper);

    TerminalStyle style_;
    static constexpr int blockCacheSize = 1024;
    struct BlockCacheEntry {
        using Region = std::uint8_t[cellHeight + 2][cellWidth + 2];
        Region region;
        BlockPicture picture;
        bool valid = false;
    };
    std::unique_ptr<std::array<BlockCacheEntry, blockCacheSize>> cache_;
    // Graphics colours that look the same on this terminal share a key, so
    // the rule never spends its two colours on a difference nobody sees.
    std::array<std::uint8_t, 16> key_{};
    std::array<Rgb, 16> keyColour_{};
};

// Nearest colours of the smaller palettes.
std::uint8_t nearestIndexed256(Rgb colour);
std::uint8_t nearestEight(Rgb colour);  // bit 0 red, bit 1 green, bit 2 blue (SGR order)
std::uint8_t nearestSixteen(Rgb colour);  // as nearestEight; bit 3 the bright counterpart

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
// Cell assembly.
//
// A terminal cell can show one character in two colours, so the 8 x 16
// pixels under a cell are brought down to that:
//
//  - A cell with visible text (not a space, not text colour 0, which leaves
//    the graphics visible) shows its character in its text colour over the
//    colour most of the block's pixels have ("paper"): text over a bar stands
//    on the bar's colour, text in the table on the table's grey. Lines under
//    text give way to it.
//  - A cell without text shows its block picture (block_picture.h) as one of
//    the quadrant characters ▘▝▀▖▌▞▛▗▚▐▜▄▙▟, in ink over paper. Without the
//    quadrant characters (Linux console font) a cell uses the half blocks
//    ▀ ▄ ▌ ▐ only: three ink quadrants are drawn as one paper quadrant with
//    the colours swapped, a single quadrant as its half.
//  - Without colour a pixel is lit when its colour is bright enough, and lit
//    quadrants are drawn in the terminal's own colours.
#include "platform/terminal/terminal_cells.h"

#include <cstring>
#include <string>
#include <utility>

#include "platform/screen/compose.h"
#include "platform/text/shift_jis.h"

namespace tarvenox {

// Cells are built from zeroed characters and colours (plain cells keep
// theirs at zero), so the bytes compare.
bool operator==(const TerminalCell& a, const TerminalCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

namespace {

const char* const quadrantCharacters[16] = {
    " ", "▘", "▝", "▀", "▖", "▌", "▞", "▛", "▗", "▚", "▐", "▜", "▄", "▙", "▟", "█",
};

// The half blocks for at most two ink quadrants.
const char* halfBlockFor(std::uint8_t pattern) {
    switch (pattern) {
    case 0: return " ";
    case topLeft | bottomLeft: return "▌";
    case topRight | bottomRight: return "▐";
    case bottomLeft: case bottomRight: case bottomLeft | bottomRight: return "▄";
    default: return "▀";
    }
}

int popCount(std::uint8_t pattern) { return __builtin_popcount(pattern); }

void setCharacter(TerminalCell& cell, const char* utf8) {
    std::strncpy(cell.character, utf8, sizeof cell.character - 1);
    cell.character[sizeof cell.character - 1] = 0;
}

// In mode 87 the text is painted into the graphics: it shows as a character
// while its block still holds more than one colour (not painted over).
bool paintedTextShows(const GraphicsPlane& page, int row, int column, bool wide) {
    const int x0 = column * cellWidth, y0 = row * cellHeight, w = (wide ? 2 : 1) * cellWidth;
    const std::uint8_t first = page[y0 * screenWidth + x0];
    for (int y = y0; y < y0 + cellHeight; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (page[y * screenWidth + x] != first) return true;
    return false;
}

}  // namespace

void CellRenderer::usePalette(const GraphicsPalette& palette) {
    ColourKeys keys;
    keys.use(palette, style_.depth);
    pictures_.useKeys(keys);
}

TerminalCell CellRenderer::graphicsCell(const GraphicsPlane& page, int row, int column) const {
    BlockPicture picture = pictures_.pictureOf(page, row, column);
    TerminalCell cell;
    if (style_.depth == ColourDepth::none) {
        // Lit quadrants are drawn; the terminal's own colours.
        cell.plain = true;
        std::uint8_t lit = picture.ink == 1 ? picture.pattern : 0;
        if (picture.paper == 1) lit = static_cast<std::uint8_t>(~picture.pattern & 15);
        if (!style_.quadrants && popCount(lit) > 2 && lit != 15) {
            lit = static_cast<std::uint8_t>(~lit & 15);
            cell.reverse = true;
        }
        setCharacter(cell, style_.quadrants || lit == 15 ? quadrantCharacters[lit] : halfBlockFor(lit));
        return cell;
    }
    if (picture.pattern == 15) {
        picture.paper = picture.ink;
        picture.pattern = 0;
    }
    if (!style_.quadrants && popCount(picture.pattern) > 2) {
        std::swap(picture.ink, picture.paper);
        picture.pattern = static_cast<std::uint8_t>(~picture.pattern & 15);
    }
    setCharacter(cell, style_.quadrants ? quadrantCharacters[picture.pattern] : halfBlockFor(picture.pattern));
    cell.foreground = pictures_.keys().colourOfKey(picture.ink);
    cell.background = pictures_.keys().colourOfKey(picture.paper);
    return cell;
}

bool CellRenderer::continuesLeft(const ScreenModel& model, int row, int column, TerminalCell& cell) const {
    const bool mode87 = model.mode == 87;
    const TextCell& text = mode87 ? model.drawnText[row][column] : model.text[row][column];
    if (text.half != CellHalf::right || column == 0) return false;
    const TextCell& left = mode87 ? model.drawnText[row][column - 1] : model.text[row][column - 1];
    if (left.half != CellHalf::left || left.character != text.character) return false;
    cell = cellAt(model, row, column - 1);
    if (!cell.wide) return false;
    std::memset(cell.character, 0, sizeof cell.character);
    cell.wide = false;
    return true;
}

TerminalCell CellRenderer::cellAt(const ScreenModel& model, int row, int column) const {
    TerminalCell continuation;
    if (continuesLeft(model, row, column, continuation)) return continuation;

    const GraphicsPlane& page = model.shownPage();
    const bool mode87 = model.mode == 87;
    const TextCell& text = mode87 ? model.drawnText[row][column] : model.text[row][column];
    const bool wide = text.half == CellHalf::left && column + 1 < textColumns;
    const bool blank = text.character == 0x20 || text.character == 0x8140 || text.half == CellHalf::right;
    bool visible;
    Rgb ink;
    if (mode87) {
        visible = !blank && paintedTextShows(page, row, column, wide);
        ink = paletteColour(model.palette, text.colour);
    } else {
        // Text colour 0 leaves the graphics visible; a reversed space is a
        // solid block of its colour.
        visible = text.colour != 0 && (!blank || text.reverse);
        ink = textColour(text.colour);
    }
    if (!visible) return graphicsCell(page, row, column);

    TerminalCell cell;
    const std::string utf8 = blank ? std::string(wide ? "　" : " ") : cellCharacterToUtf8(text.character);
    setCharacter(cell, utf8.c_str());
    cell.wide = wide;
    if (!mode87) {
        cell.blink = text.blink;
        cell.reverse = text.reverse;
    }
    if (style_.depth == ColourDepth::none) {
        cell.plain = true;
        return cell;
    }
    cell.foreground = ink;
    cell.background = pictures_.keys().colourOfKey(pictures_.paperUnder(page, row, column, wide ? 2 : 1));
    return cell;
}

}  // namespace tarvenox

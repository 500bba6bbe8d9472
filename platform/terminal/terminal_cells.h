// SPDX-License-Identifier: MIT
#pragma once
// How one 8 x 16 cell of the PC-9801 screen becomes one cell of a text
// terminal: its character in its text colour over the colour of the graphics
// beneath, or, where no text stands, a block character in two colours that
// draws the graphics at half-cell resolution (block_picture.h).
#include <cstdint>

#include "platform/screen/screen_model.h"
#include "platform/terminal/block_picture.h"
#include "platform/terminal/terminal_detection.h"

namespace tarvenox {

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

// Renders cells of a screen model for one terminal style.
class CellRenderer {
public:
    explicit CellRenderer(TerminalStyle style) : style_(style) {}

    // Call when the palette may have changed (and before the first cell).
    void usePalette(const GraphicsPalette& palette);

    // The cell at row, column (0-based) as the terminal shows it. For a
    // double-width character the left half carries it; the right half is
    // its continuation.
    TerminalCell cellAt(const ScreenModel& model, int row, int column) const;

    const TerminalStyle& style() const { return style_; }

private:
    // The right half of a double-width character, covered by its left half:
    // true with the left half's cell, emptied, in cell.
    bool continuesLeft(const ScreenModel& model, int row, int column, TerminalCell& cell) const;
    TerminalCell graphicsCell(const GraphicsPlane& page, int row, int column) const;

    TerminalStyle style_;
    BlockPictureRule pictures_;
};

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/screen/text_writer.h"

#include <cstring>

#include "platform/screen/glyphs.h"
#include "platform/text/shift_jis.h"

namespace tarvenox {
namespace {

// Writes Shift-JIS text into the cell plane of the current mode, one row's worth at a time, and in
// mode 87 repaints the pixel block of each changed cell. Painting reads the cell and its colours
// back from drawnText and drawnColours, so both are stored before paintCellBlock is called. After
// a full row the cursor rests one column past the last, and the line end is made only when another
// character arrives. Scrolling moves cells, colours and pixels together, so that a later repaint
// still matches its record.
constexpr int pendingWrapColumn = textColumns + 1;

bool paintsText(const ScreenModel& model) { return model.mode == 87; }

TextPlane& writtenPlane(ScreenModel& model) { return paintsText(model) ? model.drawnText : model.text; }

// A half character left behind by a write becomes a space; it keeps its
// attribute (and in mode 87 its colours).
void blankHalf(ScreenModel& model, std::array<TextCell, textColumns>& cells, int row, int column) {
    TextCell& cell = cells[column - 1];
    cell.character = 0x20;
    cell.half = CellHalf::single;
    if (paintsText(model)) paintCellBlock(model, row, column);
}

}  // namespace

void scrollUp(ScreenModel& model) {
    TextPlane& plane = writtenPlane(model);
    std::memmove(&plane[0], &plane[1], sizeof(plane[0]) * (textRows - 1));
    // The move leaves the last row in place as a duplicate, so it is emptied here. The cursor is
    // not touched: makeLineEndFromRow sets its column.
    plane[textRows - 1].fill(TextCell{});
    if (paintsText(model)) {
        // Mode 87: the pixels move with the text; the graphics of mode 88 never do.
        auto& page = pageToDraw(model);
        constexpr int rowBytes = screenWidth * cellHeight;
        std::memmove(page.data(), page.data() + rowBytes, page.size() - rowBytes);
        std::memset(page.data() + page.size() - rowBytes, 0, rowBytes);
        // blankHalf repaints from these colours without setting them, so they have to follow their
        // cells.
        std::memmove(&model.drawnColours[0], &model.drawnColours[1], sizeof(model.drawnColours[0]) * (textRows - 1));
        model.drawnColours[textRows - 1].fill(DrawnColours{});
    }
}

void paintCellBlock(ScreenModel& model, int row, int column) {
    const TextCell& cell = model.drawnText[row - 1][column - 1];
    const DrawnColours colours = model.drawnColours[row - 1][column - 1];
    const Glyph glyph = glyphFor(cell.character);
    const bool rightHalf = cell.half == CellHalf::right;
    std::uint8_t* pixel = pageToDraw(model).data() + (row - 1) * cellHeight * screenWidth +
                          (column - 1) * cellWidth;
    for (int y = 0; y < cellHeight; ++y, pixel += screenWidth) {
        // The high byte of a glyph row serves single characters and left halves, the low byte
        // right halves. A row of 0x8001 lights the leftmost pixel of the left half and the
        // rightmost pixel of the right half.
        const unsigned dots = rightHalf ? (glyph.rows[y] & 0xFFu) : (glyph.rows[y] >> 8);
        for (int x = 0; x < cellWidth; ++x)
            pixel[x] = (dots & (0x80u >> x)) ? colours.foreground : colours.background;
    }
}

void clearTextCells(ScreenModel& model) {
    for (auto& row : writtenPlane(model)) row.fill(TextCell{});
    if (paintsText(model)) {
        for (auto& row : model.drawnColours) row.fill(DrawnColours{});
        // Clearing the text rows paints their blocks black: the whole page.
        clearPlane(pageToDraw(model));
    }
}

void writeCharacters(ScreenModel& model, std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t length = text.size();
    const bool painting = paintsText(model);
    TextPlane& plane = writtenPlane(model);
    // Cells are stored as two words, the attribute kept in registers: this
    // runs on every pass of the timed loops. Mode 87 knows no blinking and no
    // reversing.
    const InkAttribute ink = loadInk(model);
    // In mode 87 the cell keeps only three bits of the ink while drawnColours keeps four: ink 12
    // is stored as 4 in the cell but painted as 12.
    const std::uint32_t colourBits = std::uint32_t{painting ? static_cast<std::uint8_t>(model.inkForeground & 7)
                                                            : ink.colour}
                                     << 24;
    const std::uint16_t flagBits = painting ? 0 : static_cast<std::uint16_t>(ink.blink | ink.reverse << 8);
    const auto store = [colourBits, flagBits](TextCell& cell, std::uint16_t character, CellHalf half) {
        putCell(cell, character | std::uint32_t{static_cast<std::uint8_t>(half)} << 16 | colourBits, flagBits);
    };
    const DrawnColours colours{static_cast<std::uint8_t>(model.inkForeground & 15), model.inkBackground};

    std::size_t i = 0;
    while (i < length) {
        // Wrapping comes before a character.
        const bool wide = isLeadByte(bytes[i]) && i + 1 < length;
        if (model.cursor.column == pendingWrapColumn || (wide && model.cursor.column == textColumns)) {
            if (model.cursor.column == textColumns) {
                // A double-width character moved on from column 80 leaves a
                // space there in the current colour.
                auto& cells = plane[model.cursor.row - 1];
                // Column 80 is about to be overwritten; if it holds a right half, the left half in
                // column 79 would be orphaned.
                if (cells[textColumns - 1].half == CellHalf::right)
                    blankHalf(model, cells, model.cursor.row, textColumns - 1);
                store(cells[textColumns - 1], 0x20, CellHalf::single);
                if (painting) {
                    model.drawnColours[model.cursor.row - 1][textColumns - 1] = colours;
                    paintCellBlock(model, model.cursor.row, textColumns);
                }
            }
            // This may change the cursor's row or scroll the plane, so row, cells and start are
            // read only afterwards.
            makeLineEnd(model);
        }

        // The part of the text that fits the current row, in one step.
        const int row = model.cursor.row;
        auto& cells = plane[row - 1];
        const int start = model.cursor.column;
        int column = start;
        // Has to precede the stores, which overwrite the mark that shows a character was cut in
        // two.
        if (cells[column - 1].half == CellHalf::right && column > 1) blankHalf(model, cells, row, column - 1);
        while (i < length) {
            const std::uint8_t b = bytes[i];
            if (isLeadByte(b) && i + 1 < length) {
                // Leaves i on the character, so the outer loop wraps and then writes it. Starting
                // at column 79, "ABC" puts A and B in columns 79 and 80, stops at 81, and C goes
                // to column 1 after the line end.
                if (column >= textColumns) break;
                const auto code = static_cast<std::uint16_t>(b << 8 | bytes[i + 1]);
                store(cells[column - 1], code, CellHalf::left);
                store(cells[column], code, CellHalf::right);
                column += 2;
                i += 2;
            } else {
                if (column > textColumns) break;
                store(cells[column - 1], b, CellHalf::single);
                ++column;
                ++i;
            }
        }
        // A right half just after the run has lost its left half to the last store. At column 81
        // there is no such cell to look at.
        if (column <= textColumns && cells[column - 1].half == CellHalf::right) blankHalf(model, cells, row, column);
        if (painting) {
            for (int c = start; c < column; ++c) {
                model.drawnColours[row - 1][c - 1] = colours;
                paintCellBlock(model, row, c);
            }
        }
        model.cursor.column = column;
    }
}

void writeCharactersAndLineEnd(ScreenModel& model, std::string_view text) {
    writeCharacters(model, text);
    // Text that exactly fills the row leaves its wrap pending, so this is the only line end and no
    // empty row follows.
    makeLineEnd(model);
}

}  // namespace tarvenox

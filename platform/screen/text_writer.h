#pragma once
// The text writer behind printText and number output: cells, wrapping, the
// line end and scrolling. In mode 87 it paints every cell it writes into the
// drawn graphics page and keeps the record in drawnText.
#include <cstring>
#include <string_view>

#include "platform/screen/screen_model.h"
#include "platform/text/shift_jis.h"

namespace tarvenox {

// The characters at the cursor in the colour in effect, no line end.
void writeCharacters(ScreenModel& model, std::string_view shiftJis);

// One cell as the words its fields lie in: character | half << 16 |
// colour << 24, and blink | reverse << 8.
inline void putCell(TextCell& cell, std::uint32_t low, std::uint16_t high) {
    auto* bytes = reinterpret_cast<unsigned char*>(&cell);
    std::memcpy(bytes, &low, sizeof low);
    std::memcpy(bytes + 4, &high, sizeof high);
}

// The common case of the timed loops in one step: mode 88 and a text that
// fits the rest of the row (a character takes as many columns as it has
// bytes, so the length tells). False, with nothing written, otherwise.
[[gnu::always_inline]] inline bool writeWithinRow(ScreenModel& model, std::string_view text) {
    const int start = model.cursor.column;
    if (model.mode == 87 || text.size() > static_cast<std::size_t>(textColumns + 1 - start)) return false;
    auto& cells = model.text[model.cursor.row - 1];
    const InkAttribute ink = loadInk(model);
    const std::uint32_t colourBits = std::uint32_t{ink.colour} << 24;
    const std::uint16_t flagBits = static_cast<std::uint16_t>(ink.blink | ink.reverse << 8);
    constexpr std::uint32_t leftBits = std::uint32_t{static_cast<std::uint8_t>(CellHalf::left)} << 16;
    constexpr std::uint32_t rightBits = std::uint32_t{static_cast<std::uint8_t>(CellHalf::right)} << 16;

    // A write starting on a right half, or ending just before one, leaves
    // the other half of that character as a space.
    if (start > 1 && cells[start - 1].half == CellHalf::right) {
        cells[start - 2].character = 0x20;
        cells[start - 2].half = CellHalf::single;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t length = text.size();
    TextCell* cell = &cells[start - 1];
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t b = bytes[i];
        if (isLeadByte(b) && i + 1 < length) [[unlikely]] {
            const std::uint32_t code = std::uint32_t{b} << 8 | bytes[i + 1];
            putCell(*cell++, code | leftBits | colourBits, flagBits);
            putCell(*cell++, code | rightBits | colourBits, flagBits);
            ++i;
        } else {
            putCell(*cell++, b | colourBits, flagBits);
        }
    }
    const int end = start + static_cast<int>(length);
    if (end <= textColumns && cells[end - 1].half == CellHalf::right) {
        cells[end - 1].character = 0x20;
        cells[end - 1].half = CellHalf::single;
    }
    model.cursor.column = end;
    return true;
}
// Column 1 of the next row; on the last row the text scrolls up instead.
void makeLineEnd(ScreenModel& model);
// Every cell of the plane being written empty (mode 87: the record, with
// its blocks painted black).
void clearTextCells(ScreenModel& model);
// Mode 87: paints the block of one recorded cell.
void paintCellBlock(ScreenModel& model, int row, int column);

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// The text writer behind printText and number output: cells, wrapping, the
// line end and scrolling. In mode 87 it paints every cell it writes into the
// drawn graphics page and keeps the record in drawnText.
#include <cstring>
#include <string_view>

#include "platform/machine/byte_order.h"
#include "platform/screen/ink_store.h"
#include "platform/screen/screen_model.h"
#include "platform/text/shift_jis.h"

namespace tarvenox {

// The characters at the cursor in the colour in effect, no line end.
void writeCharacters(ScreenModel& model, std::string_view shiftJis);
// The same, then a line end.
void writeCharactersAndLineEnd(ScreenModel& model, std::string_view shiftJis);

// The cell at a row and column of the plane being written (both from 1,
// inside the plane), by one index into the plane as a whole: fewer
// instructions than the two indices of the nested rows.
inline TextCell* cellAt(ScreenModel& model, int row, int column) {
    static_assert(sizeof(TextPlane) == sizeof(TextCell) * textRows * textColumns);
    // Unsigned: the index needs no sign extension to address with.
    const unsigned index = static_cast<unsigned>(row) * textColumns + static_cast<unsigned>(column) - (textColumns + 1);
    return reinterpret_cast<TextCell*>(&model.text) + index;
}

// One cell as the words its fields lie in: character | half << 16 |
// colour << 24, and blink | reverse << 8. Those are the cell's bytes as a
// little-endian processor loads them; a big-endian one sets the fields.
inline void putCell(TextCell& cell, std::uint32_t low, std::uint16_t high) {
    if constexpr (littleEndian) {
        auto* bytes = reinterpret_cast<unsigned char*>(&cell);
        std::memcpy(bytes, &low, sizeof low);
        std::memcpy(bytes + 4, &high, sizeof high);
    } else {
        cell.character = static_cast<std::uint16_t>(low);
        cell.half = static_cast<CellHalf>((low >> 16) & 0xFF);
        cell.colour = static_cast<std::uint8_t>(low >> 24);
        cell.blink = (high & 0xFF) != 0;
        cell.reverse = (high >> 8) != 0;
    }
}

// A cell as one 8-byte store; its last two bytes fall on the next cell's
// character, so this is only for a cell whose successor is written next.
inline void putCellAndNext(TextCell* cell, std::uint64_t bits) {
    if constexpr (littleEndian) {
        std::memcpy(static_cast<void*>(cell), &bits, sizeof bits);
    } else {
        putCell(*cell, static_cast<std::uint32_t>(bits), static_cast<std::uint16_t>(bits >> 32));
        cell[1].character = static_cast<std::uint16_t>(bits >> 48);
    }
}

// The ink in effect as the bits of a cell with character 0 and half single:
// colour << 24 | (blink | reverse << 8) << 32.
inline std::uint64_t inkCellBits(const ScreenModel& model) { return loadInkWord(model) & 0xFFFF'FF00'0000u; }

// The last cell of a write, in a store of its own size.
inline void putLastCell(TextCell* cell, std::uint64_t bits) {
    putCell(*cell, static_cast<std::uint32_t>(bits), static_cast<std::uint16_t>(bits >> 32));
}

// The common case of the timed loops in one step: mode 88 and a text that
// fits the rest of the row (a character takes as many columns as it has
// bytes, so the length tells). False, with nothing written, otherwise. An
// empty text writes nothing.
[[gnu::always_inline]] inline bool writeWithinRow(ScreenModel& model, std::string_view text) {
    const int start = model.cursor.column;
    const std::size_t length = text.size();
    if (model.mode == 87 || length > static_cast<std::size_t>(textColumns + 1 - start)) return false;
    if (length == 0) return true;
    TextCell* cell = cellAt(model, model.cursor.row, start);
    const std::uint64_t ink = inkCellBits(model);
    constexpr std::uint64_t leftBits = std::uint64_t{static_cast<std::uint8_t>(CellHalf::left)} << 16;
    constexpr std::uint64_t rightBits = std::uint64_t{static_cast<std::uint8_t>(CellHalf::right)} << 16;
    const auto blank = [](TextCell& half) {
        half.character = 0x20;
        half.half = CellHalf::single;
    };

    // A write starting on a right half, or ending just before one, leaves
    // the other half of that character as a space.
    if (start > 1 && cell->half == CellHalf::right) blank(cell[-1]);
    const auto* byte = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* const lastByte = byte + length - 1;
    while (byte < lastByte) {
        const std::uint8_t b = *byte;
        if ((b & 0x80) && isLeadByte(b)) [[unlikely]] {
            const std::uint64_t code = std::uint64_t{b} << 8 | byte[1];
            putCellAndNext(cell, code | leftBits | ink);
            if (byte + 1 == lastByte) {
                putLastCell(cell + 1, code | rightBits | ink);
                cell += 2;
                byte += 2;
                break;
            }
            putCellAndNext(cell + 1, code | rightBits | ink);
            cell += 2;
            byte += 2;
            continue;
        }
        putCellAndNext(cell++, b | ink);
        ++byte;
    }
    // A last single byte (a lead byte without its second byte included).
    if (byte == lastByte) putLastCell(cell++, *byte | ink);
    const int end = start + static_cast<int>(length);
    if (end <= textColumns && cell->half == CellHalf::right) blank(*cell);
    model.cursor.column = end;
    return true;
}

// The cursor's place as the writer's caller knows it: read from the model,
// or the constants of the locate just made, so that the compiler folds the
// cell's address and the row's bounds rather than reading the place back
// after the unit's instructions in between.
struct CursorPlace {
    int row;
    int column;
};
inline CursorPlace cursorPlace(const ScreenModel& model) { return {model.cursor.row, model.cursor.column}; }

// writeWithinRow for a text of single-byte characters held in one word, its
// first character in the lowest byte (at most eight: a number text), and a
// blank after it, at the cursor's place: the same cells, from the register
// rather than from a buffer just written. False, with nothing written, in
// mode 87 or when the text and its blank do not fit the rest of the row.
[[gnu::always_inline]] inline bool writeWordAndBlankWithinRow(ScreenModel& model, CursorPlace place,
                                                             std::uint64_t characters, std::size_t length) {
    const int start = place.column;
    // At most eight characters: the end column needs no wider type.
    const int end = start + static_cast<int>(length) + 1;
    if (model.mode == 87 || end > textColumns + 1) [[unlikely]]
        return false;
    TextCell* cell = cellAt(model, place.row, start);
    const std::uint64_t ink = inkCellBits(model);
    if (start > 1 && cell->half == CellHalf::right) [[unlikely]] {
        cell[-1].character = 0x20;
        cell[-1].half = CellHalf::single;
    }
    // Unrolled, entered at the text's length: each cell's 8-byte store
    // spills onto the next cell's character, so the cells go first to last.
    TextCell* const blank = cell + length;
    const auto put = [&](int fromEnd) {
        putCellAndNext(blank - fromEnd, (characters & 0xFF) | ink);
        characters >>= 8;
    };
    switch (length) {
        case 8: put(8); [[fallthrough]];
        case 7: put(7); [[fallthrough]];
        case 6: put(6); [[fallthrough]];
        case 5: put(5); [[fallthrough]];
        case 4: put(4); [[fallthrough]];
        case 3: put(3); [[fallthrough]];
        case 2: put(2); [[fallthrough]];
        case 1: put(1); [[fallthrough]];
        default: break;
    }
    putLastCell(blank, 0x20 | ink);
    if (end <= textColumns && cell[length + 1].half == CellHalf::right) [[unlikely]] {
        cell[length + 1].character = 0x20;
        cell[length + 1].half = CellHalf::single;
    }
    model.cursor.column = end;
    return true;
}

// Scrolls the plane being written up by one row (mode 87: its pixels too).
void scrollUp(ScreenModel& model);

// Column 1 of the next row; on the last row the text scrolls up instead.
// row is the cursor's row, read by a writer before it wrote its cells:
// those lie in the model too, so the compiler would read the row again.
[[gnu::always_inline]] inline void makeLineEndFromRow(ScreenModel& model, int row) {
    if (row < textRows) [[likely]]
        model.cursor.row = row + 1;
    else
        scrollUp(model);
    model.cursor.column = 1;
}
[[gnu::always_inline]] inline void makeLineEnd(ScreenModel& model) { makeLineEndFromRow(model, model.cursor.row); }
// Every cell of the plane being written empty (mode 87: the record, with
// its blocks painted black).
void clearTextCells(ScreenModel& model);
// Mode 87: paints the block of one recorded cell.
void paintCellBlock(ScreenModel& model, int row, int column);

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// The screen operations the program drives the screen with. Integer
// arguments are 16-bit; of a colour, row, column, mode or switch only the low
// eight bits count. Optional arguments may be absent, which differs from
// every value. A bad argument raises error 5 (a single corner outside the
// 16-bit range: 6) before anything on the screen changes, and the failure
// report ends the program (exit 255). None of them waits for a key or a
// frame; a frame that is due is presented first.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/arith/single.h"
#include "platform/machine/presenter.h"
#include "platform/screen/ink_store.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/text_writer.h"
#include "platform/text/shift_jis.h"

namespace tarvenox {

// An optional 16-bit argument, used like std::optional<std::int16_t> but
// held in one 32-bit word: GCC passes a std::optional<short> through memory in
// halves that the callee reads back whole, which stalls every locate of the
// timed loops.
class OptionalArgument {
public:
    constexpr OptionalArgument() = default;
    constexpr OptionalArgument(std::nullopt_t) {}
    constexpr OptionalArgument(std::int16_t value) : bits(0x10000u | static_cast<std::uint16_t>(value)) {}

    constexpr bool has_value() const { return bits != 0; }
    constexpr explicit operator bool() const { return has_value(); }
    constexpr std::int16_t operator*() const { return static_cast<std::int16_t>(bits & 0xFFFFu); }
    constexpr std::int16_t value_or(std::int16_t otherwise) const { return has_value() ? **this : otherwise; }

    // The word by value: the inlined entries read their arguments through
    // this, so that no argument needs an address (which would keep it in
    // memory in sanitizer builds).
    friend constexpr std::uint32_t bitsOf(OptionalArgument argument) { return argument.bits; }

private:
    std::uint32_t bits = 0;  // bit 16: present; bits 15..0: the value
};
constexpr OptionalArgument absent{};

// Mode 87 or 88 (absent: the one in effect), a colour code range of 0..3,
// pages 0 or 1 and a switch of 0 or 1; anything else raises error 5.
void setScreenMode(OptionalArgument mode, OptionalArgument colourCodeRange, OptionalArgument activePage,
                   OptionalArgument displayPage, OptionalArgument keepSwitch);
// 0 hides the cursor, 1 shows it; anything else raises error 5.
void setCursorVisible(std::int16_t visible);
// Never fails.
void clearScreen();
// locate and setColor run on every pass of the timed loops: they are always
// inlined, below.
// A row given outside 1..25 or a column outside 1..80 raises error 5.
void locate(OptionalArgument row, OptionalArgument column);
void locate(std::int16_t row, std::int16_t column);
// A foreground above 31, a background above 15 or any third argument raises
// error 5.
void setColor(std::int16_t foreground, OptionalArgument background = absent, OptionalArgument third = absent);
void setColor(std::int16_t foreground, std::int16_t background);
// Writes the text at the cursor, then a line end; never fails. Inlined,
// below: the timed loops print one double-width character on every pass.
void printText(std::string_view shiftJis);
// The writer without the line end, and the line end alone (number output,
// console output). Neither fails.
void writeText(std::string_view shiftJis);
void lineEnd();

// A colour above 15 raises error 5; a single corner that does not round into
// the 16-bit range raises error 6 first. Corners off the plane are cut.
void drawBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t colour,
             std::int16_t style);
void drawBox(std::int16_t x1, std::int16_t y1, Single x2, Single y2, std::int16_t colour, std::int16_t style);
void fillBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t colour);
void fillBox(std::int16_t x1, std::int16_t y1, Single x2, Single y2, std::int16_t colour);

namespace screen {

// Serves the presenter, then raises error 5. Never inlined and its own
// return address is the failing place: called from an inlined entry, that
// lies in the program's code. Not marked cold, which would move the call
// into a separate part of the caller.
[[noreturn, gnu::noinline]] void argumentFailure();

constexpr std::uint32_t presentBit = 0x10000u;

// Of a colour, row, column, mode or switch only the low eight bits count.
constexpr int low8(std::int16_t value) { return static_cast<std::uint8_t>(value); }
constexpr int low8(std::uint32_t bits) { return static_cast<std::uint8_t>(bits); }

}  // namespace screen

namespace screen {

// The bodies of the inlined entries, on the argument words (bit 16:
// present; bits 15..0: the value). The arguments are checked first, which
// has no effect of its own. Both leave the presenter to the write that
// follows them (two tests less on every pass of the timed loops): setColor
// changes nothing a frame shows, locate at most the cursor's place, and a
// failing argument serves the presenter before the error.
[[gnu::always_inline]] inline void locateAt(std::uint32_t rowBits, std::uint32_t columnBits) {
    const int newRow = low8(rowBits), newColumn = low8(columnBits);
    if (((rowBits & presentBit) && (newRow == 0 || newRow > textRows)) ||
        ((columnBits & presentBit) && (newColumn == 0 || newColumn > textColumns))) [[unlikely]]
        argumentFailure();
    ScreenModel& model = screenModel();
    if (rowBits & presentBit) model.cursor.row = newRow;
    if (columnBits & presentBit) model.cursor.column = newColumn;
    // A hidden cursor's place is not on the screen.
    if (model.cursor.visible) ++model.version;
}

[[gnu::always_inline]] inline void setColourTo(std::int16_t foreground, std::uint32_t backgroundBits,
                                              std::uint32_t thirdBits) {
    const int fg = low8(foreground);
    const int bg = low8(backgroundBits);  // absent: 0
    if (thirdBits != 0 || fg > 31 || bg > 15) [[unlikely]] argumentFailure();
    ScreenModel& model = screenModel();
    model.foreground = fg;
    model.background = bg;
    storeInk(model, fg, bg);
}

}  // namespace screen

namespace screen {

// printText whole: the presenter, the writer with its wrapping, the line
// end.
[[gnu::noinline]] void printTextGeneral(std::string_view shiftJis);

// printText of one double-width character in mode 88 with room for it on
// the row and no frame due, the text of every pass of the timed loops, at
// the cursor's place: the cells, cursor and count of changes of the
// general path. False, with nothing changed, otherwise.
[[gnu::always_inline]] inline bool printWideCharacterWithinRow(std::string_view text, CursorPlace place) {
    ScreenModel& model = screenModel();
    const int start = place.column;
    if (peekFlag(presenterDue) || text.size() != 2 ||
        !isLeadByte(static_cast<std::uint8_t>(text[0])) || model.mode == 87 || start >= textColumns) [[unlikely]]
        return false;
    ++model.version;
    const int row = place.row;
    TextCell* cell = cellAt(model, row, start);
    const std::uint64_t code = std::uint64_t{static_cast<std::uint8_t>(text[0])} << 8 |
                               static_cast<std::uint8_t>(text[1]) | inkCellBits(model);
    if (start > 1 && cell->half == CellHalf::right) [[unlikely]] {
        cell[-1].character = 0x20;
        cell[-1].half = CellHalf::single;
    }
    putCellAndNext(cell, code | std::uint64_t{static_cast<std::uint8_t>(CellHalf::left)} << 16);
    putLastCell(cell + 1, code | std::uint64_t{static_cast<std::uint8_t>(CellHalf::right)} << 16);
    if (start + 2 <= textColumns && cell[2].half == CellHalf::right) [[unlikely]] {
        cell[2].character = 0x20;
        cell[2].half = CellHalf::single;
    }
    makeLineEndFromRow(model, row);
    return true;
}

}  // namespace screen

// Inlined everywhere, even unoptimised, so that a failure's return address
// is the caller's. The forms with plain integers are the common calls: they
// make no OptionalArgument, whose construction would keep it in memory in
// sanitizer builds.
[[gnu::always_inline]] inline void locate(OptionalArgument row, OptionalArgument column) {
    screen::locateAt(bitsOf(row), bitsOf(column));
}
[[gnu::always_inline]] inline void locate(std::int16_t row, std::int16_t column) {
    screen::locateAt(screen::presentBit | static_cast<std::uint16_t>(row),
                     screen::presentBit | static_cast<std::uint16_t>(column));
}

[[gnu::always_inline]] inline void setColor(std::int16_t foreground, OptionalArgument background,
                                            OptionalArgument third) {
    screen::setColourTo(foreground, bitsOf(background), bitsOf(third));
}
[[gnu::always_inline]] inline void setColor(std::int16_t foreground, std::int16_t background) {
    screen::setColourTo(foreground, screen::presentBit | static_cast<std::uint16_t>(background), 0);
}

[[gnu::always_inline]] inline void printText(std::string_view shiftJis) {
    if (!screen::printWideCharacterWithinRow(shiftJis, cursorPlace(screenModel()))) [[unlikely]]
        screen::printTextGeneral(shiftJis);
}
// The same at a place the caller has just given the cursor (locate, with
// nothing written since): the cell's address is then known when compiled.
[[gnu::always_inline]] inline void printText(std::string_view shiftJis, CursorPlace place) {
    if (!screen::printWideCharacterWithinRow(shiftJis, place)) [[unlikely]]
        screen::printTextGeneral(shiftJis);
}

}  // namespace tarvenox

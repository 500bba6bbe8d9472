// SPDX-License-Identifier: MIT
#pragma once
// Every number on the screen is written in one fixed format: a sign column,
// at most seven significant digits, plain or exponent notation, one blank.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/arith/single.h"
#include "platform/machine/byte_order.h"
#include "platform/machine/presenter.h"
#include "platform/number/number_digits.h"
#include "platform/number/number_text.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/text_writer.h"

namespace tarvenox {

enum class Ending { semicolon, lineEnd };

// The number text (2 to 13 characters) in one fixed buffer, valid until the
// next call. Depends on nothing but the value.
std::string_view formatNumber(Single value);

namespace numberOutput {

// The one buffer of number output: the text, printNumber's blank, and the
// room of the writer's whole groups.
extern char buffer[numberTextRoom + 1];

// printNumber's general path, for the text and its blank in buffer: a
// cursor beyond the last column goes on to the next row first, then the
// writer with its wrapping, then the ending.
[[gnu::noinline]] void writeBuffered(std::size_t length, Ending ending);

// printNumber on the given unit (numberDigits::UnitInUse), at the cursor's
// place.
template <typename Unit>
[[gnu::always_inline]] inline void printOn(const Single& value, Ending ending, CursorPlace place) {
    std::uint64_t head;
    const std::size_t length = numberDigits::numberText<Unit>(value, numberOutput::buffer, head);
    // The common case (every pass of the timed loops): a text held in one
    // word, no frame due, mode 88 and a number that fits the rest of its
    // row; the same cells and cursor as the general path, and the same
    // count of changes. The buffer is left alone: only the general path
    // reads it.
    ScreenModel& model = screenModel();
    if (head != 0 && !peekFlag(presenterDue) &&
        writeWordAndBlankWithinRow(model, place, head, length)) [[likely]] {
        if (ending == Ending::lineEnd) {
            makeLineEndFromRow(model, place.row);
            model.version += 2;
        } else {
            ++model.version;
        }
        return;
    }
    if (head != 0) storeLittleEndian(numberOutput::buffer, head);
    numberOutput::buffer[length] = ' ';
    numberOutput::writeBuffered(length, ending);
}

}  // namespace numberOutput

// The text and one blank at the cursor through the text writer, then the
// ending. Never fails, and waits for no key or frame (one that is due is
// presented first). Inlined: it runs on every pass of the timed loops. The
// value is only read, through the reference, so that the unit loads it from
// where it lies. Of internal linkage, as its unit is the one of the code that
// calls it.
namespace {
[[gnu::always_inline]] inline void printNumber(const Single& value, Ending ending) {
    numberOutput::printOn<numberDigits::UnitInUse>(value, ending, cursorPlace(screenModel()));
}
// The same at a place the caller has just given the cursor (locate, with
// nothing written since): the cell's address is then known when compiled.
[[gnu::always_inline]] inline void printNumber(const Single& value, Ending ending, CursorPlace place) {
    numberOutput::printOn<numberDigits::UnitInUse>(value, ending, place);
}
}  // namespace

}  // namespace tarvenox

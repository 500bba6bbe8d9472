// SPDX-License-Identifier: MIT
// The text writer on any Shift-JIS bytes, at any position, in any colour:
// nothing is written outside the planes (the sanitizers watch), a
// double-width character is never split, and cells before the write stay as
// they were.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/machine/failure.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"

using namespace tarvenox;

namespace {

struct Refused {};
void refuse(int, std::uint32_t) { throw Refused{}; }

void checkHalves(const ScreenModel& model) {
    for (const auto& row : model.text) {
        for (int c = 0; c < textColumns; ++c) {
            const TextCell& cell = row[c];
            if (cell.half == CellHalf::left) {
                if (c + 1 >= textColumns || row[c + 1].half != CellHalf::right ||
                    row[c + 1].character != cell.character)
                    std::abort();
            } else if (cell.half == CellHalf::right) {
                if (c == 0 || row[c - 1].half != CellHalf::left || row[c - 1].character != cell.character)
                    std::abort();
            }
        }
    }
}

bool sameCell(const TextCell& a, const TextCell& b) {
    return a.character == b.character && a.half == b.half && a.colour == b.colour && a.blink == b.blink &&
           a.reverse == b.reverse;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = [] {
        setFailureHook(&refuse);
        setScreenMode(88, 3, absent, absent, 1);
        return true;
    }();
    (void)ready;
    if (size < 4) return 0;
    ScreenModel& model = screenModel();
    std::size_t i = 0;
    while (i + 4 <= size) {
        const int row = data[i] % 27;         // 0 and 26 are refused
        const int column = data[i + 1] % 82;  // 0 and 81 are refused
        const int colour = data[i + 2];
        const std::size_t length = std::min<std::size_t>(data[i + 3] % 100, size - i - 4);
        const std::string_view text(reinterpret_cast<const char*>(data + i + 4), length);
        i += 4 + length;
        try {
            locate(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column));
            setColor(static_cast<std::int16_t>(colour & 0x1F), static_cast<std::int16_t>(colour >> 5));
        } catch (const Refused&) {
            continue;
        }
        const TextPlane before = model.text;
        const int startRow = model.cursor.row;
        const int startColumn = model.cursor.column;
        const bool withLineEnd = (colour & 1) != 0;
        if (withLineEnd)
            printText(text);
        else
            writeText(text);
        checkHalves(model);
        if (startColumn < 1 || startColumn > 81 || startRow < 1 || startRow > textRows) std::abort();
        if (model.cursor.row < 1 || model.cursor.row > textRows || model.cursor.column < 1 ||
            model.cursor.column > 81)
            std::abort();
        // Without a scroll, the rows above and the cells before the start are
        // untouched (but for the left half of a character cut at the start).
        const std::size_t room = static_cast<std::size_t>(textRows - startRow) * textColumns +
                                 static_cast<std::size_t>(textColumns - startColumn + 1);
        const std::size_t needed = 2 * length + 2 + (withLineEnd ? textColumns : 0);
        if (needed < room) {
            for (int r = 0; r < startRow - 1; ++r)
                for (int c = 0; c < textColumns; ++c)
                    if (!sameCell(model.text[r][c], before[r][c])) std::abort();
            for (int c = 0; c + 1 < startColumn - 1 && c < textColumns; ++c)
                if (!sameCell(model.text[startRow - 1][c], before[startRow - 1][c])) std::abort();
        }
    }
    return 0;
}

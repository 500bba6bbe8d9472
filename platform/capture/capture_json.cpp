// SPDX-License-Identifier: MIT
#include "platform/capture/capture_json.h"

#include <cstdio>

#include "platform/text/shift_jis.h"

namespace tarvenox {
namespace {

// Turns a screen model into JSON text: a header with mode and cursor, then three arrays (text,
// colour, flags) built by one row writer that takes a different cell-to-string function each time.
// The three arrays are read from the same plane, so their rows correspond. Row strings are escaped
// here on their way out; bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
void appendEscaped(std::string& out, const std::string& utf8) {
    for (const char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (b < 0x20 || b == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", b);
            out += escape;
        } else {
            out.push_back(ch);
        }
    }
}

// A row's 80 cells as UTF-8: a double-width character once for its two
// cells; a half without its partner reads as a space.
std::string rowText(const std::array<TextCell, textColumns>& cells) {
    std::string text;
    for (int c = 0; c < textColumns; ++c) {
        const TextCell& cell = cells[c];
        if (cell.half == CellHalf::right) {
            // The left half has already written the character, so a paired right half adds
            // nothing. Text can therefore be shorter than colour and flags: after a double-width
            // character in columns 0 and 1, column 2 is text's second character but colour's
            // third.
            const bool paired = c > 0 && cells[c - 1].half == CellHalf::left && cells[c - 1].character == cell.character;
            if (!paired) text.push_back(' ');
            continue;
        }
        text += cellCharacterToUtf8(cell.character);
    }
    return text;
}

// The combined case is tested first, or blink alone would hide reverse.
char flagOf(const TextCell& cell) {
    if (cell.blink && cell.reverse) return 'B';
    if (cell.blink) return 'b';
    if (cell.reverse) return 'r';
    return '.';
}

template <typename RowString>
void appendRows(std::string& out, const char* name, const TextPlane& plane, RowString rowString, bool last) {
    out += "  \"";
    out += name;
    out += "\": [\n";
    for (int r = 0; r < textRows; ++r) {
        out += "    \"";
        appendEscaped(out, rowString(plane[r]));
        // JSON allows no comma after the last element, hence the separate ending here and for the
        // last array.
        out += r + 1 < textRows ? "\",\n" : "\"\n";
    }
    out += last ? "  ]\n" : "  ],\n";
}

}  // namespace

std::string captureJson(const ScreenModel& model) {
    // In mode 87 the text plane is off: what the screen shows is the record
    // of the painted blocks.
    const bool painted = model.mode == 87;
    const TextPlane& plane = painted ? model.drawnText : model.text;
    std::string out = "{\n";
    char line[96];
    // Fits in 96 bytes: 58 fixed characters at most, plus two ints of up to 11 each and the
    // terminator, make 81.
    std::snprintf(line, sizeof line, "  \"mode\": %d,\n  \"cursor\": [%d, %d],\n  \"cursorVisible\": %s,\n",
                  painted ? 87 : 88, model.cursor.row, model.cursor.column, model.cursor.visible ? "true" : "false");
    out += line;
    appendRows(out, "text", plane, rowText, false);
    appendRows(
        out, "colour", plane,
        [](const std::array<TextCell, textColumns>& cells) {
            std::string s;
            // The mask keeps one digit per cell: 12 & 7 gives '4'.
            for (const auto& cell : cells) s.push_back(static_cast<char>('0' + (cell.colour & 7)));
            return s;
        },
        false);
    appendRows(
        out, "flags", plane,
        [painted](const std::array<TextCell, textColumns>& cells) {
            std::string s;
            // In mode 87 blink and reverse are not reported.
            for (const auto& cell : cells) s.push_back(painted ? '.' : flagOf(cell));
            return s;
        },
        true);
    out += "}\n";
    return out;
}

}  // namespace tarvenox

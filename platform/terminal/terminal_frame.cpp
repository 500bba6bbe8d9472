// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_frame.h"

#include <cstdio>
#include <cstring>

#include "platform/terminal/terminal_palette.h"

namespace tarvenox {

namespace {

// Turns a wanted grid of cells into escape sequences, measured against shown_, the grid as last
// written. update walks it row by row and passes each changed cell through attributes and moveTo,
// which add bytes only when the tracked look or cursor position differs. shown_ changes as the
// bytes are appended, so it matches the terminal only if the caller delivers all of out in order.
bool sameRgb(Rgb a, Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

bool sameLook(const TerminalCell& a, const TerminalCell& b) {
    return a.plain == b.plain && a.blink == b.blink && a.reverse == b.reverse &&
           (a.plain || (sameRgb(a.foreground, b.foreground) && sameRgb(a.background, b.background)));
}

void appendNumber(std::string& out, int n) {
    char digits[12];
    const int length = std::snprintf(digits, sizeof digits, "%d", n);
    out.append(digits, static_cast<std::size_t>(length));
}

// A character the terminal certainly advances by one cell.
bool plainAscii(const char* utf8) {
    return utf8[0] >= 0x20 && utf8[0] < 0x7F && utf8[1] == 0;
}

}  // namespace

void TerminalFrameWriter::moveTo(int row, int column, std::string& out) {
    // An unknown cursor (-1) equals no real position, so it forces a move. The sequence counts
    // from 1: row 0, column 0 becomes ESC[1;1H.
    if (row == cursorRow_ && column == cursorColumn_) return;
    out += "\x1b[";
    appendNumber(out, row + 1);
    out += ';';
    appendNumber(out, column + 1);
    out += 'H';
    cursorRow_ = row;
    cursorColumn_ = column;
}

void TerminalFrameWriter::colour(Rgb rgb, bool background, std::string& out) const {
    switch (depth_) {
    case ColourDepth::none: return;
    case ColourDepth::eight:
        out += ';';
        appendNumber(out, (background ? 40 : 30) + nearestEight(rgb));
        return;
    case ColourDepth::sixteen: {
        const int n = nearestSixteen(rgb);
        out += ';';
        // Entry 4 gives 34 or 44; its bright counterpart 12 gives 94 or 104, since 12 & 7 is 4.
        appendNumber(out, (n < 8 ? (background ? 40 : 30) : (background ? 100 : 90)) + (n & 7));
        return;
    }
    case ColourDepth::indexed256:
        out += background ? ";48;5;" : ";38;5;";
        appendNumber(out, nearestIndexed256(rgb));
        return;
    case ColourDepth::direct:
        out += background ? ";48;2;" : ";38;2;";
        appendNumber(out, rgb.red);
        out += ';';
        appendNumber(out, rgb.green);
        out += ';';
        appendNumber(out, rgb.blue);
        return;
    }
}

void TerminalFrameWriter::attributes(const TerminalCell& cell, std::string& out) {
    if (attributesKnown_ && sameLook(cell, current_)) return;
    // The leading 0 resets everything, so blink, reverse or colours of the previous cell cannot
    // carry over.
    out += "\x1b[0";
    if (cell.blink) out += ";5";
    if (cell.reverse) out += ";7";
    if (!cell.plain) {
        colour(cell.foreground, false, out);
        colour(cell.background, true, out);
    }
    out += 'm';
    current_ = cell;
    attributesKnown_ = true;
}

void TerminalFrameWriter::update(const TerminalGrid& want, std::string& out, const Touched* touched) {
    // touched covers only changes since the last update; after forget() the unmarked cells must be
    // written too.
    if (!known_) touched = nullptr;
    cursorRow_ = cursorColumn_ = -1;
    attributesKnown_ = false;
    for (int row = 0; row < textRows; ++row) {
        // A terminal that takes a single-width character for a wide one
        // draws it over the next cell too: that cell is written again.
        bool redoNext = false;
        for (int column = 0; column < textColumns; ++column) {
            const bool redo = redoNext;
            redoNext = false;
            if (!redo && touched != nullptr && !(*touched)[row][column]) continue;
            const TerminalCell& cell = want[row][column];
            const bool wide = cell.wide && column + 1 < textColumns;
            const bool changed = redo || !known_ || !(cell == shown_[row][column]) ||
                                 (wide && !(want[row][column + 1] == shown_[row][column + 1]));
            if (!changed) continue;
            attributes(cell, out);
            if (wide) {
                // Both cells blank first: a terminal that draws the character
                // one cell wide still shows the second cell right.
                moveTo(row, column, out);
                out += "  ";
                // The blanks moved the cursor on. Without this, moveTo would think it still stands
                // at column and skip the move, putting the character after them.
                cursorColumn_ = -1;
                moveTo(row, column, out);
                out += cell.character;
                cursorColumn_ = -1;
                shown_[row][column] = cell;
                shown_[row][column + 1] = want[row][column + 1];
                ++column;
                continue;
            }
            moveTo(row, column, out);
            // A lone right half (its left half gone) shows as a blank.
            out += cell.character[0] != 0 ? cell.character : " ";
            const bool ascii = cell.character[0] == 0 || plainAscii(cell.character);
            cursorColumn_ = ascii && column + 1 < textColumns ? column + 1 : -1;
            // A rewritten neighbour sets this again, so one changed block character rewrites the
            // cells to its right up to and including the first ASCII or double-width one.
            redoNext = !ascii;
            shown_[row][column] = cell;
        }
    }
    known_ = true;
    // Attributes are known only if a cell was written, so an unchanged picture leaves out
    // untouched.
    if (attributesKnown_) out += "\x1b[0m";
    attributesKnown_ = false;
}

}  // namespace tarvenox

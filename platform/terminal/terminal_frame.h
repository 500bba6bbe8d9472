// SPDX-License-Identifier: MIT
#pragma once
// What the terminal shows, and the bytes that bring it to a new picture:
// only changed cells, each placed with an explicit cursor move unless the
// cursor is known to stand there, so the terminal's own idea of a
// character's width never shifts a row.
#include <array>
#include <string>

#include "platform/terminal/terminal_cells.h"

namespace tarvenox {

using TerminalGrid = std::array<std::array<TerminalCell, textColumns>, textRows>;

class TerminalFrameWriter {
public:
    explicit TerminalFrameWriter(ColourDepth depth) : depth_(depth) {}

    // The terminal's picture is unknown (cleared, resized): the next update
    // writes every cell.
    void forget() { known_ = false; }

    // Appends to out what turns the shown picture into want. touched, when
    // given, marks the only cells that may have changed. Leaves the
    // attributes in an unknown state for anyone writing after it.
    using Touched = std::array<std::array<bool, textColumns>, textRows>;
    void update(const TerminalGrid& want, std::string& out, const Touched* touched = nullptr);

    const TerminalGrid& shown() const { return shown_; }

private:
    void moveTo(int row, int column, std::string& out);
    void attributes(const TerminalCell& cell, std::string& out);
    void colour(Rgb rgb, bool background, std::string& out) const;

    ColourDepth depth_;
    TerminalGrid shown_{};
    bool known_ = false;
    // Where the terminal's cursor is (-1: unknown) and its attributes.
    int cursorRow_ = -1, cursorColumn_ = -1;
    bool attributesKnown_ = false;
    TerminalCell current_{};
};

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/screen/compose.h"

#include "platform/screen/glyphs.h"

namespace tarvenox {
namespace {

void put(std::uint8_t* rgb, Rgb colour) {
    rgb[0] = colour.red;
    rgb[1] = colour.green;
    rgb[2] = colour.blue;
}

// The visible cursor: the bottom two dot rows of its cell, lit with the
// blink phase.
void drawCursor(const ScreenModel& model, std::uint8_t* rgbOut) {
    const int column = model.cursor.column > textColumns ? textColumns : model.cursor.column;
    const int x0 = (column - 1) * cellWidth;
    const int y0 = (model.cursor.row - 1) * cellHeight;
    for (int y = cellHeight - 2; y < cellHeight; ++y)
        for (int x = 0; x < cellWidth; ++x) put(rgbOut + ((y0 + y) * screenWidth + x0 + x) * 3, textColour(7));
}

}  // namespace

Rgb paletteColour(const GraphicsPalette& palette, int colour) {
    const PaletteEntry& e = palette[colour & 15];
    // Level L of 15 at 8 bits: L * 255 / 15.
    return Rgb{static_cast<std::uint8_t>(e.red * 17), static_cast<std::uint8_t>(e.green * 17),
               static_cast<std::uint8_t>(e.blue * 17)};
}

Rgb textColour(int colour) {
    return Rgb{static_cast<std::uint8_t>(colour & 4 ? 255 : 0), static_cast<std::uint8_t>(colour & 2 ? 255 : 0),
               static_cast<std::uint8_t>(colour & 1 ? 255 : 0)};
}

void composeFrame(const ScreenModel& model, bool blinkLit, std::uint8_t* rgbOut) {
    Rgb palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = paletteColour(model.palette, i);
    const GraphicsPlane& graphics = model.shownPage();
    for (int i = 0; i < screenWidth * screenHeight; ++i) put(rgbOut + i * 3, palette[graphics[i] & 15]);
    // Mode 87 shows the graphics plane alone; its text is already painted in.
    if (model.mode == 87) return;

    for (int row = 0; row < textRows; ++row) {
        for (int column = 0; column < textColumns; ++column) {
            const TextCell& cell = model.text[row][column];
            // A black cell's lit dots leave the graphics visible, and a
            // blinking cell's dots are dark in the unlit phase.
            if (cell.colour == 0 || (cell.blink && !blinkLit)) continue;
            const Glyph glyph = glyphFor(cell.character);
            const bool rightHalf = cell.half == CellHalf::right;
            const Rgb ink = textColour(cell.colour);
            std::uint8_t* origin = rgbOut + (row * cellHeight * screenWidth + column * cellWidth) * 3;
            for (int y = 0; y < cellHeight; ++y) {
                unsigned dots = rightHalf ? (glyph.rows[y] & 0xFFu) : (glyph.rows[y] >> 8) & 0xFFu;
                if (cell.reverse) dots = ~dots & 0xFFu;  // a solid block with the glyph cut out
                if (dots == 0) continue;
                std::uint8_t* line = origin + y * screenWidth * 3;
                for (int x = 0; x < cellWidth; ++x)
                    if (dots & (0x80u >> x)) put(line + x * 3, ink);
            }
        }
    }
    if (model.cursor.visible && blinkLit) drawCursor(model, rgbOut);
}

}  // namespace tarvenox

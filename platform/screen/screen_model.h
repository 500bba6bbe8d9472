// SPDX-License-Identifier: MIT
#pragma once
// The PC-9801 screen as data: an 80 x 25 text plane over a 640 x 400 plane of
// 16 graphics colours. The screen operations (screen_operations.h) change
// it; the presenters and the capture only read it.
#include <array>
#include <cstdint>

namespace tarvenox {

constexpr int textRows = 25;
constexpr int textColumns = 80;
constexpr int screenWidth = 640;
constexpr int screenHeight = 400;
constexpr int cellWidth = 8;
constexpr int cellHeight = 16;

enum class CellHalf : std::uint8_t { single, left, right };

// One character cell. character is the Shift-JIS code: a single byte, or
// lead << 8 | trail for both halves of a double-width character.
struct TextCell {
    std::uint16_t character = 0x20;
    CellHalf half = CellHalf::single;
    std::uint8_t colour = 7;  // text colour 0..7
    bool blink = false;
    bool reverse = false;
    friend bool operator==(const TextCell&, const TextCell&) = default;
};

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
};

// 16 entries of red, green, blue levels 0..15.
struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0;
};
using GraphicsPalette = std::array<PaletteEntry, 16>;
inline constexpr GraphicsPalette defaultGraphicsPalette = {{
    {0, 0, 0},   {0, 0, 10},  {0, 10, 0},  {0, 10, 10},  {10, 0, 0},  {10, 0, 10},  {10, 10, 0},  {12, 12, 12},
    {7, 7, 7},   {0, 0, 15},  {0, 15, 0},  {0, 15, 15},  {15, 0, 0},  {15, 0, 15},  {15, 15, 0},  {15, 15, 15},
}};

struct TextCursor {
    int row = 1;     // 1..25
    int column = 1;  // 1..81; 81 is the pending-wrap column
    bool visible = true;
};

using TextPlane = std::array<std::array<TextCell, textColumns>, textRows>;
using GraphicsPlane = std::array<std::uint8_t, screenWidth * screenHeight>;  // colour numbers, row-major

// Mode 87: the graphics colours a cell's block was last painted in.
struct DrawnColours {
    std::uint8_t foreground = 7;  // 0..15
    std::uint8_t background = 0;
};
using DrawnColourPlane = std::array<std::array<DrawnColours, textColumns>, textRows>;

struct ScreenModel {
    int mode = 0;  // 0 before the first setScreenMode; then 88 or 87
    TextPlane text{};
    // Mode 87: the character and colours last drawn into each cell's block
    // (colour = foreground mod 8), so captures and the terminal can read it.
    TextPlane drawnText{};
    DrawnColourPlane drawnColours{};
    std::array<GraphicsPlane, 2> pages{};  // the program draws on and shows page 0
    int activePage = 0;   // drawn on
    int displayPage = 0;  // shown
    GraphicsPalette palette = defaultGraphicsPalette;
    TextCursor cursor{};
    int foreground = 15;  // as last set by setColor
    int background = 0;
    // The text colour in effect: what setColor set, or after setScreenMode the
    // foreground mod 16 with no background. ink is its cell attribute (the
    // character field unused); inkForeground/inkBackground are the graphics
    // colours of mode 87's painted blocks.
    TextCell ink{};
    std::uint8_t inkForeground = 15;
    std::uint8_t inkBackground = 0;
    // Bumped by every change a viewer could see; captures and presenters
    // compare it with the value they saw last.
    std::uint64_t version = 0;
    // Bumped by every write into a graphics page, so that a copy of the shown
    // page can be skipped when it holds that page already.
    std::uint64_t pagesVersion = 0;

    const GraphicsPlane& shownPage() const { return pages[displayPage]; }
};

// The page drawn on, about to be written.
inline GraphicsPlane& pageToDraw(ScreenModel& model) {
    ++model.pagesVersion;
    return model.pages[model.activePage];
}

// The one screen of the program, initialised at compile time (no order of
// start-up to get wrong) and reached without a call: the screen operations
// run on every pass of the timed loops.
extern ScreenModel theScreenModel;
inline ScreenModel& screenModel() { return theScreenModel; }

// Back to the state before the first setScreenMode (tests); version still grows.
void resetScreenModel();

// length pixels from pixels on to colour, writing only the blocks that are
// not that colour already: memory never drawn on stays untouched, so at
// start-up it is not even faulted in.
void fillPixels(std::uint8_t* pixels, std::size_t length, std::uint8_t colour);

// Every pixel of the plane to colour 0, as fillPixels.
void clearPlane(GraphicsPlane& plane);

// The colour in effect, whole: what setColor set and the ink it made. Kept
// by a writer that uses colours of its own (the console) and put back
// exactly, including the colour after a screen mode change, which setColor
// could not restore.
struct SavedColour {
    int foreground, background;
    TextCell ink;
    std::uint8_t inkForeground, inkBackground;
};

inline SavedColour saveColour(const ScreenModel& model) {
    return SavedColour{model.foreground, model.background, model.ink, model.inkForeground, model.inkBackground};
}

inline void restoreColour(ScreenModel& model, const SavedColour& saved) {
    model.foreground = saved.foreground;
    model.background = saved.background;
    model.ink = saved.ink;
    model.inkForeground = saved.inkForeground;
    model.inkBackground = saved.inkBackground;
}

// The attribute in effect (model.ink): colour 0..7, blink and reverse flags.
struct InkAttribute {
    std::uint8_t colour;
    bool blink, reverse;
};

// The attribute of a text colour pair: bit 4 of the foreground blinks, a
// background 1..15 reverses and gives the colour, bit 3 is dropped.
constexpr InkAttribute inkOf(int foreground, int background) {
    return InkAttribute{static_cast<std::uint8_t>((background != 0 ? background : foreground) & 7),
                        (foreground & 0x10) != 0, background != 0};
}

}  // namespace tarvenox

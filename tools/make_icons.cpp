// SPDX-License-Identifier: MIT
// Draws the program's icon with its own screen: the title band's colours
// over a framed graph with the reference bar and a result bar, composed as
// the window shows it, written as PNGs of the hicolor sizes. At 64 pixels
// and above the band carries the title's first word; at 32 and below, where
// no glyph can be read, each size has a drawing of its own, pixel for pixel:
// the band plain, the frame and the two bars as large as the size allows.
// Run at build time.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/capture/png_file.h"
#include "platform/screen/compose.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"
#include "platform/text/shift_jis.h"

namespace {

using namespace tarvenox;

constexpr int tile = 64;  // the icon at one screen pixel a pixel

void startDrawing() {
    resetScreenModel();
    setScreenMode(88, 3, absent, absent, 1);
    setCursorVisible(0);
    clearScreen();
}

// The size x size pixels in the top left corner of the screen, as shown.
std::vector<std::uint8_t> shownCorner(int size) {
    std::vector<std::uint8_t> frame(frameBytes);
    composeFrame(screenModel(), true, frame.data());
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size * 3; ++x) out[(y * size) * 3 + x] = frame[(y * screenWidth) * 3 + x];
    return out;
}

// The tile in the main screen's colours: title band (text 3 on 6), table
// background 8, frame 11, reference bar 14, a faster result's bar 2.
std::vector<std::uint8_t> drawTile() {
    startDrawing();
    setColor(3, 6);
    locate(1, 1);
    writeText(utf8ToShiftJis("数値演算"));
    fillBox(0, 18, tile - 1, tile - 1, 8);
    drawBox(0, 18, tile - 1, tile - 1, 11, static_cast<std::int16_t>(0xFFFF));
    fillBox(5, 26, 48, 37, 14);
    fillBox(5, 45, 30, 56, 2);
    return shownCorner(tile);
}

struct Box {
    std::int16_t left, top, right, bottom;
};

// A small icon's drawing: the band's last row, the frame's first row (the
// frame reaches the bottom corners) and the two bars.
struct SmallDesign {
    int size;
    std::int16_t bandBottom, frameTop;
    Box reference, result;
};

constexpr SmallDesign smallDesigns[] = {
    {32, 5, 8, {3, 12, 24, 18}, {3, 22, 15, 28}},
    {24, 3, 6, {2, 9, 18, 13}, {2, 16, 11, 20}},
    {16, 2, 4, {2, 6, 12, 8}, {2, 11, 8, 13}},
};

// The same colours as the tile, the band in the reference bar's yellow.
std::vector<std::uint8_t> drawSmall(const SmallDesign& design) {
    startDrawing();
    const auto last = static_cast<std::int16_t>(design.size - 1);
    fillBox(0, 0, last, design.bandBottom, 14);
    fillBox(0, design.frameTop, last, last, 8);
    drawBox(0, design.frameTop, last, last, 11, static_cast<std::int16_t>(0xFFFF));
    fillBox(design.reference.left, design.reference.top, design.reference.right, design.reference.bottom, 14);
    fillBox(design.result.left, design.result.top, design.result.right, design.result.bottom, 2);
    return shownCorner(design.size);
}

// Whole-number enlargement: each pixel a square.
std::vector<std::uint8_t> enlarged(const std::vector<std::uint8_t>& rgb, int size, int factor) {
    const int big = size * factor;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(big) * big * 3);
    for (int y = 0; y < big; ++y)
        for (int x = 0; x < big; ++x)
            for (int c = 0; c < 3; ++c) out[(y * big + x) * 3 + c] = rgb[((y / factor) * size + x / factor) * 3 + c];
    return out;
}

bool makeFolders(const std::string& path) {
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool writeIcon(const std::string& root, int size, const std::vector<std::uint8_t>& rgb) {
    const std::string folder = root + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    if (!makeFolders(folder)) return false;
    const std::string path = folder + "/tarvenox.png";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = writeRgbPng(file, rgb.data(), size, size);
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons HICOLOR-FOLDER\n");
        return 2;
    }
    const std::string root = argv[1];
    bool ok = true;
    for (const SmallDesign& design : smallDesigns) ok = ok && writeIcon(root, design.size, drawSmall(design));
    const std::vector<std::uint8_t> icon = drawTile();
    ok = ok && writeIcon(root, 64, icon) && writeIcon(root, 128, enlarged(icon, tile, 2)) &&
         writeIcon(root, 256, enlarged(icon, tile, 4));
    if (!ok) {
        std::fprintf(stderr, "make_icons: cannot write the icons into %s\n", root.c_str());
        return 1;
    }
    return 0;
}

// The cell rule.
//
// A terminal cell can show one character in two colours, so the 8 x 16
// pixels under a cell are brought down to that:
//
//  - A cell with visible text (not a space, not text colour 0, which leaves
//    the graphics visible) shows its character in its text colour over the
//    colour most of the block's pixels have ("paper"): text over a bar stands
//    on the bar's colour, text in the table on the table's grey. Lines under
//    text give way to it.
//  - A cell without text is cut into four quadrants of 4 x 8 pixels. A
//    quadrant takes the colour most of its pixels have, except that a thin
//    line wins: a pixel that differs from both its neighbours above and below
//    (a one-pixel horizontal line) or from both its left and right neighbours
//    (a one-pixel vertical line), and is not of the cell's paper colour,
//    claims its quadrant for its colour. So the table's frame and grid, the
//    heading rule, the graph's frame, ticks and dashed lines, all one pixel
//    wide, stay visible at half-cell position, and the edges of fills and
//    bars fall on the nearest half cell.
//  - A line's quadrant loses the fill it runs along, which matters for a fill
//    only a few pixels wide (the shortest result bar, five pixels right of
//    the graph's frame line, would vanish). So a quadrant that no line
//    claims counts, besides its own pixels, those pixels of every line
//    quadrant beside it (left, right, above, below, in this cell or the
//    next; the line test there uses this cell's paper) that are not of the
//    line's colour, for the colours it has pixels of itself. A narrow fill
//    thus takes the quadrant next to the line when the two quadrants
//    together hold more of it than of anything else; a fill that does not
//    reach into a quadrant never takes it, a quadrant of one colour never
//    changes, and wide fills win their quadrants as before.
//  - The four quadrant colours are brought to two: paper (the cell's own
//    paper colour when a quadrant has it) and ink (preferably a line's
//    colour, else the one most quadrants have); a quadrant of a third colour
//    shows paper. The quadrants in ink give the block character (▘▝▀▖▌▞▛▗▚▐▜▄▙▟),
//    drawn in ink over paper; a whole cell of one colour is a space in it.
//    Without the quadrant characters (Linux console font) a cell uses the
//    half blocks ▀ ▄ ▌ ▐ only: three ink quadrants are drawn as one paper
//    quadrant with the colours swapped, a single quadrant as its half.
//
// Graphics colours are compared by how the terminal shows them (the same
// 256-, 16- or 8-colour entry is the same colour); without colour a pixel is
// lit when its colour is bright enough, and lit quadrants are ink.
#include "platform/presenters/terminal_cells.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/screen/compose.h"
#include "platform/text/shift_jis.h"

namespace tarvenox {

// Cells are built from zeroed characters and colours (plain cells keep
// theirs at zero), so the bytes compare.
bool operator==(const TerminalCell& a, const TerminalCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

namespace {

bool contains(const char* haystack, const char* needle) {
    return haystack != nullptr && std::strstr(haystack, needle) != nullptr;
}

bool startsWith(const char* s, const char* prefix) {
    return s != nullptr && std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

int distance(Rgb a, Rgb b) {
    const int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
    return dr * dr + dg * dg + db * db;
}

const char* const quadrantCharacters[16] = {
    " ", "▘", "▝", "▀", "▖", "▌", "▞", "▛", "▗", "▚", "▐", "▜", "▄", "▙", "▟", "█",
};

// The half blocks for at most two ink quadrants.
const char* halfBlockFor(std::uint8_t pattern) {
    switch (pattern) {
    case 0: return " ";
    case topLeft | bottomLeft: return "▌";
    case topRight | bottomRight: return "▐";
    case bottomLeft: case bottomRight: case bottomLeft | bottomRight: return "▄";
    default: return "▀";
    }
}

// Terminals whose families have long shown SGR 90-97 and 100-107.
bool hasBrightColours(const char* term) {
    if (term == nullptr) return false;
    if (contains(term, "16color") || contains(term, "88color")) return true;
    static const char* const families[] = {"xterm", "screen", "tmux", "rxvt", "putty", "konsole", "gnome", "vte",
                                           "alacritty", "kitty", "foot", "wezterm", "iterm", "mintty", "st-", "Eterm"};
    for (const char* family : families)
        if (startsWith(term, family)) return true;
    return std::strcmp(term, "st") == 0;
}

int popCount(std::uint8_t pattern) { return __builtin_popcount(pattern); }

void setCharacter(TerminalCell& cell, const char* utf8) {
    std::strncpy(cell.character, utf8, sizeof cell.character - 1);
    cell.character[sizeof cell.character - 1] = 0;
}

}  // namespace

TerminalStyle terminalStyleFor(const char* noColor, const char* colorTerm, const char* term) {
    TerminalStyle style;
    const bool console = startsWith(term, "linux") || startsWith(term, "vt") || startsWith(term, "cons");
    style.quadrants = !console;
    if (noColor != nullptr && noColor[0] != 0) {
        style.depth = ColourDepth::none;
    } else if (contains(colorTerm, "truecolor") || contains(colorTerm, "24bit") || contains(term, "-direct")) {
        style.depth = ColourDepth::direct;
    } else if (contains(term, "256color")) {
        style.depth = ColourDepth::indexed256;
    } else if (hasBrightColours(term)) {
        style.depth = ColourDepth::sixteen;
    } else {
        style.depth = ColourDepth::eight;
    }
    return style;
}

std::uint8_t nearestSixteen(Rgb colour) {
    // Hue from the channels at least half as strong as the strongest;
    // greys by their level: dark grey is the bright black, light grey the
    // plain white. The graphics' strong colours (level 15) are the bright
    // ones, their level-10 shades the plain ones.
    const int strongest = std::max({colour.red, colour.green, colour.blue});
    if (strongest < 64) return 0;
    const int half = (strongest + 1) / 2;
    const int hue = (colour.red >= half ? 1 : 0) | (colour.green >= half ? 2 : 0) | (colour.blue >= half ? 4 : 0);
    if (hue == 7) return strongest < 160 ? 8 : strongest < 224 ? 7 : 15;
    return static_cast<std::uint8_t>(hue | (strongest >= 224 ? 8 : 0));
}

std::uint8_t nearestEight(Rgb colour) {
    // A channel counts when it is at least half on: dark grey (7 of 15)
    // becomes black, so text stays readable on the table's background.
    return static_cast<std::uint8_t>((colour.red >= 128 ? 1 : 0) | (colour.green >= 128 ? 2 : 0) |
                                     (colour.blue >= 128 ? 4 : 0));
}

std::uint8_t nearestIndexed256(Rgb colour) {
    static const int levels[6] = {0, 95, 135, 175, 215, 255};
    auto nearestLevel = [](int value) {
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if (std::abs(levels[i] - value) < std::abs(levels[best] - value)) best = i;
        return best;
    };
    const int r = nearestLevel(colour.red), g = nearestLevel(colour.green), b = nearestLevel(colour.blue);
    const Rgb cube{static_cast<std::uint8_t>(levels[r]), static_cast<std::uint8_t>(levels[g]),
                   static_cast<std::uint8_t>(levels[b])};
    const int average = (colour.red + colour.green + colour.blue) / 3;
    int grey = (average - 8 + 5) / 10;  // ramp 232..255: 8, 18 .. 238
    grey = grey < 0 ? 0 : grey > 23 ? 23 : grey;
    const std::uint8_t level = static_cast<std::uint8_t>(8 + grey * 10);
    const Rgb ramp{level, level, level};
    if (distance(ramp, colour) < distance(cube, colour)) return static_cast<std::uint8_t>(232 + grey);
    return static_cast<std::uint8_t>(16 + 36 * r + 6 * g + b);
}

CellRenderer::QuadrantVote CellRenderer::voteOf(const Keys& keys, int x, int y, std::uint8_t paper) {
    QuadrantVote vote;
    int lines[16] = {};
    for (int j = y; j < y + 8; ++j) {
        for (int i = x; i < x + 4; ++i) {
            const std::uint8_t k = keys[j][i];
            ++vote.counts[k];
            if (k == paper) continue;
            const bool horizontalLine = keys[j - 1][i] != k && keys[j + 1][i] != k;
            const bool verticalLine = keys[j][i - 1] != k && keys[j][i + 1] != k;
            if (horizontalLine || verticalLine) ++lines[k];
        }
    }
    for (int k = 0; k < 16; ++k)
        if (lines[k] > 0 && (vote.line < 0 || lines[k] > lines[vote.line])) vote.line = k;
    return vote;
}

CellRenderer::CellRenderer(TerminalStyle style)
    : style_(style), cache_(std::make_unique<std::array<BlockCacheEntry, blockCacheSize>>()) {}

void CellRenderer::usePalette(const GraphicsPalette& palette) {
    for (BlockCacheEntry& entry : *cache_) entry.valid = false;
    // Each graphics colour gets the key of the first colour the terminal
    // shows identically.
    std::array<int, 16> seen{};
    for (int c = 0; c < 16; ++c) {
        const Rgb rgb = paletteColour(palette, c);
        switch (style_.depth) {
        case ColourDepth::none: seen[c] = nearestEight(rgb) != 0 ? 1 : 0; break;
        case ColourDepth::eight: seen[c] = nearestEight(rgb); break;
        case ColourDepth::sixteen: seen[c] = nearestSixteen(rgb); break;
        case ColourDepth::indexed256: seen[c] = nearestIndexed256(rgb); break;
        case ColourDepth::direct: seen[c] = rgb.red << 16 | rgb.green << 8 | rgb.blue; break;
        }
    }
    for (int c = 0; c < 16; ++c) {
        int first = c;
        for (int d = 0; d < c; ++d) {
            if (seen[d] == seen[c]) {
                first = d;
                break;
            }
        }
        key_[c] = static_cast<std::uint8_t>(style_.depth == ColourDepth::none ? seen[c] : first);
        if (first == c) keyColour_[key_[c]] = paletteColour(palette, c);
    }
}

std::uint8_t CellRenderer::paperUnder(const GraphicsPlane& page, int row, int column, int width) const {
    int counts[16] = {};
    const int x0 = column * cellWidth, y0 = row * cellHeight;
    const int x1 = std::min(x0 + width * cellWidth, screenWidth);
    for (int y = y0; y < y0 + cellHeight; ++y) {
        const std::uint8_t* line = page.data() + y * screenWidth;
        for (int x = x0; x < x1; ++x) ++counts[key_[line[x] & 15]];
    }
    int best = 0;
    for (int k = 1; k < 16; ++k)
        if (counts[k] > counts[best]) best = k;
    return static_cast<std::uint8_t>(best);
}

BlockPicture CellRenderer::pictureOf(const GraphicsPlane& page, int row, int column) const {
    const int x0 = column * cellWidth, y0 = row * cellHeight;
    // Most cells are one colour, with a border of one pixel (so no line
    // crosses them): nothing to weigh, and a neighbour's line lends nothing
    // to a quadrant of one colour. Checked on the raw colour numbers first,
    // which is quick.
    const std::uint8_t firstRaw = page[y0 * screenWidth + x0];
    {
        const std::uint64_t same = 0x0101010101010101ull * firstRaw;
        const bool hasLeft = x0 > 0, hasRight = x0 + cellWidth < screenWidth;
        const int top = std::max(y0 - 1, 0), bottom = std::min(y0 + cellHeight + 1, screenHeight);
        std::uint64_t differs = 0;
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* line = page.data() + y * screenWidth + x0;
            std::uint64_t eight;
            std::memcpy(&eight, line, sizeof eight);
            differs |= eight ^ same;
            if (hasLeft) differs |= line[-1] ^ firstRaw;
            if (hasRight) differs |= line[cellWidth] ^ firstRaw;
        }
        if (differs == 0) {
            const std::uint8_t k = key_[firstRaw & 15];
            return BlockPicture{0, k, k};
        }
    }
    // The block with a border of one pixel for the line test. Rows and
    // columns beyond the screen repeat its edge, so a pixel there meets its
    // own colour.
    constexpr int w = cellWidth + 2, h = cellHeight + 2;
    BlockCacheEntry::Region raw;
    const int left = std::max(x0 - 1, 0), right = std::min(x0 + cellWidth, screenWidth - 1);
    for (int j = 0; j < h; ++j) {
        const int y = std::clamp(y0 + j - 1, 0, screenHeight - 1);
        const std::uint8_t* line = page.data() + y * screenWidth;
        raw[j][0] = line[left];
        std::memcpy(&raw[j][1], line + x0, cellWidth);
        raw[j][w - 1] = line[right];
    }
    // The same few blocks come again and again (a dashed line, a frame's
    // edge): their pictures are kept, when the neighbours played no part.
    std::uint64_t hash = 14695981039346656037ull;
    for (int j = 0; j < h; ++j) {
        std::uint64_t eight;
        std::memcpy(&eight, &raw[j][1], sizeof eight);
        hash = (hash ^ eight ^ (std::uint64_t{raw[j][0]} << 56) ^ raw[j][w - 1]) * 1099511628211ull;
    }
    BlockCacheEntry& entry = (*cache_)[(hash ^ (hash >> 29)) % blockCacheSize];
    if (entry.valid && std::memcmp(entry.region, raw, sizeof raw) == 0) return entry.picture;

    // Keys of the block and its border first; the neighbouring quadrants
    // around them (a quadrant's width plus one pixel beside the cell, its
    // height plus one above and below) only when a quadrant may borrow.
    Keys keys;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) keys[marginY - 1 + j][marginX - 1 + i] = key_[raw[j][i] & 15];
    bool marginRead = false;
    auto readMargin = [&] {
        if (marginRead) return;
        marginRead = true;
        for (int j = 0; j < regionHeight; ++j) {
            const bool inner = j >= marginY - 1 && j <= marginY + cellHeight;
            const std::uint8_t* line = page.data() + std::clamp(y0 + j - marginY, 0, screenHeight - 1) * screenWidth;
            for (int i = 0; i < regionWidth; ++i) {
                if (inner && i >= marginX - 1 && i <= marginX + cellWidth) continue;
                keys[j][i] = key_[line[std::clamp(x0 + i - marginX, 0, screenWidth - 1)] & 15];
            }
        }
    };

    std::uint8_t paper;
    {
        int counts[16] = {};
        for (int j = marginY; j < marginY + cellHeight; ++j)
            for (int i = marginX; i < marginX + cellWidth; ++i) ++counts[keys[j][i]];
        int best = 0;
        for (int k = 1; k < 16; ++k)
            if (counts[k] > counts[best]) best = k;
        paper = static_cast<std::uint8_t>(best);
    }

    QuadrantVote own[4];
    for (int q = 0; q < 4; ++q) own[q] = voteOf(keys, marginX + (q & 1) * 4, marginY + (q >> 1) * 8, paper);

    std::uint8_t quadrantKey[4];
    bool quadrantLine[4];
    for (int q = 0; q < 4; ++q) {
        const QuadrantVote& vote = own[q];
        quadrantLine[q] = vote.line >= 0;
        if (quadrantLine[q]) {
            quadrantKey[q] = static_cast<std::uint8_t>(vote.line);
            continue;
        }
        int counts[16];
        std::memcpy(counts, vote.counts, sizeof counts);
        int colours = 0;
        for (int k = 0; k < 16; ++k) colours += counts[k] > 0;
        if (colours > 1) {
            // A line's quadrant beside this one gives its other pixels to
            // the colours this quadrant has too.
            const int qx = marginX + (q & 1) * 4, qy = marginY + (q >> 1) * 8;
            const bool inside[4] = {(q & 1) == 1, (q & 1) == 0, (q >> 1) == 1, (q >> 1) == 0};
            const bool onScreen[4] = {x0 > 0, x0 + cellWidth < screenWidth, y0 > 0, y0 + cellHeight < screenHeight};
            const int nx[4] = {qx - 4, qx + 4, qx, qx}, ny[4] = {qy, qy, qy - 8, qy + 8};
            readMargin();
            for (int n = 0; n < 4; ++n) {
                QuadrantVote outside;
                const QuadrantVote* beside;
                if (inside[n]) {
                    beside = &own[q ^ (n < 2 ? 1 : 2)];
                } else if (onScreen[n]) {
                    outside = voteOf(keys, nx[n], ny[n], paper);
                    beside = &outside;
                } else {
                    continue;
                }
                if (beside->line < 0) continue;
                for (int k = 0; k < 16; ++k)
                    if (counts[k] > 0 && k != beside->line) counts[k] += beside->counts[k];
            }
        }
        int best = paper;
        for (int k = 0; k < 16; ++k)
            if (counts[k] > counts[best]) best = k;
        quadrantKey[q] = static_cast<std::uint8_t>(best);
    }

    BlockPicture picture;
    // Paper: the cell's own when a quadrant shows it, else the commonest.
    bool paperShown = false;
    for (int q = 0; q < 4; ++q) paperShown |= quadrantKey[q] == paper;
    picture.paper = paper;
    if (!paperShown) {
        int most = 0;
        for (int q = 0; q < 4; ++q) {
            int n = 0;
            for (int r = 0; r < 4; ++r) n += quadrantKey[r] == quadrantKey[q];
            if (n > most) {
                most = n;
                picture.paper = quadrantKey[q];
            }
        }
    }
    // Ink: a line's colour first, then the colour of most quadrants.
    int bestScore = 0;
    picture.ink = picture.paper;
    for (int q = 0; q < 4; ++q) {
        if (quadrantKey[q] == picture.paper) continue;
        int score = 0;
        for (int r = 0; r < 4; ++r)
            if (quadrantKey[r] == quadrantKey[q]) score += quadrantLine[r] ? 8 : 1;
        if (score > bestScore) {
            bestScore = score;
            picture.ink = quadrantKey[q];
        }
    }
    for (int q = 0; q < 4; ++q)
        if (picture.ink != picture.paper && quadrantKey[q] == picture.ink) picture.pattern |= 1 << q;
    if (!marginRead) {
        std::memcpy(entry.region, raw, sizeof raw);
        entry.picture = picture;
        entry.valid = true;
    }
    return picture;
}

TerminalCell CellRenderer::graphicsCell(const GraphicsPlane& page, int row, int column) const {
    BlockPicture picture = pictureOf(page, row, column);
    TerminalCell cell;
    if (style_.depth == ColourDepth::none) {
        // Lit quadrants are drawn; the terminal's own colours.
        cell.plain = true;
        std::uint8_t lit = picture.ink == 1 ? picture.pattern : 0;
        if (picture.paper == 1) lit = static_cast<std::uint8_t>(~picture.pattern & 15);
        if (!style_.quadrants && popCount(lit) > 2 && lit != 15) {
            lit = static_cast<std::uint8_t>(~lit & 15);
            cell.reverse = true;
        }
        setCharacter(cell, style_.quadrants || lit == 15 ? quadrantCharacters[lit] : halfBlockFor(lit));
        return cell;
    }
    if (picture.pattern == 15) {
        picture.paper = picture.ink;
        picture.pattern = 0;
    }
    if (!style_.quadrants && popCount(picture.pattern) > 2) {
        std::swap(picture.ink, picture.paper);
        picture.pattern = static_cast<std::uint8_t>(~picture.pattern & 15);
    }
    setCharacter(cell, style_.quadrants ? quadrantCharacters[picture.pattern] : halfBlockFor(picture.pattern));
    cell.foreground = colourOfKey(picture.ink);
    cell.background = colourOfKey(picture.paper);
    return cell;
}

TerminalCell CellRenderer::cellAt(const ScreenModel& model, int row, int column) const {
    const GraphicsPlane& page = model.shownPage();
    const bool mode87 = model.mode == 87;
    const TextCell& text = mode87 ? model.drawnText[row][column] : model.text[row][column];

    // The right half of a double-width character: covered by its left half.
    if (text.half == CellHalf::right && column > 0) {
        const TextCell& left = mode87 ? model.drawnText[row][column - 1] : model.text[row][column - 1];
        if (left.half == CellHalf::left && left.character == text.character) {
            TerminalCell leftCell = cellAt(model, row, column - 1);
            if (leftCell.wide) {
                std::memset(leftCell.character, 0, sizeof leftCell.character);
                leftCell.wide = false;
                return leftCell;
            }
        }
    }

    const bool wide = text.half == CellHalf::left && column + 1 < textColumns;
    const bool blank = text.character == 0x20 || text.character == 0x8140 || text.half == CellHalf::right;
    bool visible;
    Rgb ink;
    if (mode87) {
        // The text is painted into the graphics: shown as a character while
        // its block still holds more than one colour (not painted over).
        visible = !blank;
        if (visible) {
            const int x0 = column * cellWidth, y0 = row * cellHeight, w = (wide ? 2 : 1) * cellWidth;
            const std::uint8_t first = page[y0 * screenWidth + x0];
            bool uniform = true;
            for (int y = y0; y < y0 + cellHeight && uniform; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    if (page[y * screenWidth + x] != first) {
                        uniform = false;
                        break;
                    }
            visible = !uniform;
        }
        ink = paletteColour(model.palette, text.colour);
    } else {
        // Text colour 0 leaves the graphics visible; a reversed space is a
        // solid block of its colour.
        visible = text.colour != 0 && (!blank || text.reverse);
        ink = textColour(text.colour);
    }
    if (!visible) return graphicsCell(page, row, column);

    TerminalCell cell;
    const std::string utf8 = blank ? std::string(wide ? "　" : " ") : cellCharacterToUtf8(text.character);
    setCharacter(cell, utf8.c_str());
    cell.wide = wide;
    if (!mode87) {
        cell.blink = text.blink;
        cell.reverse = text.reverse;
    }
    if (style_.depth == ColourDepth::none) {
        cell.plain = true;
        return cell;
    }
    cell.foreground = ink;
    cell.background = colourOfKey(paperUnder(page, row, column, wide ? 2 : 1));
    return cell;
}

}  // namespace tarvenox

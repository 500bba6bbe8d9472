// SPDX-License-Identifier: MIT
// The block-picture rule (block_picture.h), step by step: a quick look for a
// block of one colour, the kept pictures, the paper, each quadrant's vote,
// the lines' loans to the quadrants beside them, and the two colours.
#include "platform/terminal/block_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tarvenox {
namespace {

// The block of a cell with a border of one pixel, in raw colour numbers.
constexpr int rawWidth = cellWidth + 2, rawHeight = cellHeight + 2;
using RawBlock = std::uint8_t[rawHeight][rawWidth];

// A cell's block with the neighbouring quadrants' edges around it, in keys.
constexpr int marginX = 5, marginY = 9;
constexpr int regionWidth = cellWidth + 2 * marginX, regionHeight = cellHeight + 2 * marginY;
using Keys = std::uint8_t[regionHeight][regionWidth];

// Where a cell's quadrant q (bit 0: right, bit 1: bottom) starts in a region.
constexpr int quadrantX(int q) { return marginX + (q & 1) * 4; }
constexpr int quadrantY(int q) { return marginY + (q >> 1) * 8; }

// The key with the most counts; preferred unless another has more, the
// lowest such key on a tie.
std::uint8_t commonest(const int counts[16], int preferred) {
    int best = preferred;
    for (int k = 0; k < 16; ++k)
        if (counts[k] > counts[best]) best = k;
    return static_cast<std::uint8_t>(best);
}

// Most cells are one colour, with a border of one pixel (so no line crosses
// them): nothing to weigh, and a neighbour's line lends nothing to a quadrant
// of one colour. Checked on the raw colour numbers, which is quick.
bool oneColour(const GraphicsPlane& page, int x0, int y0) {
    const std::uint8_t first = page[y0 * screenWidth + x0];
    const std::uint64_t same = 0x0101010101010101ull * first;
    const bool hasLeft = x0 > 0, hasRight = x0 + cellWidth < screenWidth;
    const int top = std::max(y0 - 1, 0), bottom = std::min(y0 + cellHeight + 1, screenHeight);
    std::uint64_t differs = 0;
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* line = page.data() + y * screenWidth + x0;
        std::uint64_t eight;
        std::memcpy(&eight, line, sizeof eight);
        differs |= eight ^ same;
        if (hasLeft) differs |= line[-1] ^ first;
        if (hasRight) differs |= line[cellWidth] ^ first;
    }
    return differs == 0;
}

// The block with its border for the line test. Rows and columns beyond the
// screen repeat its edge, so a pixel there meets its own colour.
void readRawBlock(const GraphicsPlane& page, int x0, int y0, RawBlock& raw) {
    const int left = std::max(x0 - 1, 0), right = std::min(x0 + cellWidth, screenWidth - 1);
    for (int j = 0; j < rawHeight; ++j) {
        const int y = std::clamp(y0 + j - 1, 0, screenHeight - 1);
        const std::uint8_t* line = page.data() + y * screenWidth;
        raw[j][0] = line[left];
        std::memcpy(&raw[j][1], line + x0, cellWidth);
        raw[j][rawWidth - 1] = line[right];
    }
}

std::uint64_t hashOf(const RawBlock& raw) {
    std::uint64_t hash = 14695981039346656037ull;
    for (int j = 0; j < rawHeight; ++j) {
        std::uint64_t eight;
        std::memcpy(&eight, &raw[j][1], sizeof eight);
        hash = (hash ^ eight ^ (std::uint64_t{raw[j][0]} << 56) ^ raw[j][rawWidth - 1]) * 1099511628211ull;
    }
    return hash;
}

// The keys around one cell: the block and its border at once, the
// neighbouring quadrants (a quadrant's width plus one pixel beside the cell,
// its height plus one above and below) only when a quadrant may borrow.
class KeyRegion {
public:
    KeyRegion(const GraphicsPlane& page, int x0, int y0, const ColourKeys& colourKeys, const RawBlock& raw)
        : page_(page), x0_(x0), y0_(y0), colourKeys_(colourKeys) {
        for (int j = 0; j < rawHeight; ++j)
            for (int i = 0; i < rawWidth; ++i) keys_[marginY - 1 + j][marginX - 1 + i] = colourKeys.keyOf(raw[j][i]);
    }

    const Keys& keys() const { return keys_; }

    void readMargin() {
        if (marginRead_) return;
        marginRead_ = true;
        for (int j = 0; j < regionHeight; ++j) {
            const bool inner = j >= marginY - 1 && j <= marginY + cellHeight;
            const std::uint8_t* line =
                page_.data() + std::clamp(y0_ + j - marginY, 0, screenHeight - 1) * screenWidth;
            for (int i = 0; i < regionWidth; ++i) {
                if (inner && i >= marginX - 1 && i <= marginX + cellWidth) continue;
                keys_[j][i] = colourKeys_.keyOf(line[std::clamp(x0_ + i - marginX, 0, screenWidth - 1)]);
            }
        }
    }
    // The picture then depends on more than the block: it is not kept.
    bool marginRead() const { return marginRead_; }

    // Sides: 0 left, 1 right, 2 above, 3 below. Whether the screen goes on there.
    bool screenBeyond(int side) const {
        switch (side) {
        case 0: return x0_ > 0;
        case 1: return x0_ + cellWidth < screenWidth;
        case 2: return y0_ > 0;
        default: return y0_ + cellHeight < screenHeight;
        }
    }

    // The cell's paper: the key most of its pixels have.
    std::uint8_t paper() const {
        int counts[16] = {};
        for (int j = marginY; j < marginY + cellHeight; ++j)
            for (int i = marginX; i < marginX + cellWidth; ++i) ++counts[keys_[j][i]];
        return commonest(counts, 0);
    }

private:
    const GraphicsPlane& page_;
    const int x0_, y0_;
    const ColourKeys& colourKeys_;
    Keys keys_;
    bool marginRead_ = false;
};

struct QuadrantVote {
    int counts[16] = {};
    int line = -1;  // the key of the one-pixel line that claims it
};

// The 4 x 8 quadrant at x, y of a region.
QuadrantVote voteOf(const Keys& keys, int x, int y, std::uint8_t paper) {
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

// The colours of the four quadrants, and which of them a line claims.
struct Quadrants {
    std::uint8_t key[4];
    bool line[4];
};

// A line's quadrant beside quadrant q gives its other pixels to the colours
// q has too.
void borrowFromLines(int q, const QuadrantVote own[4], KeyRegion& region, std::uint8_t paper, int counts[16]) {
    const int qx = quadrantX(q), qy = quadrantY(q);
    const bool inside[4] = {(q & 1) == 1, (q & 1) == 0, (q >> 1) == 1, (q >> 1) == 0};
    const int nx[4] = {qx - 4, qx + 4, qx, qx}, ny[4] = {qy, qy, qy - 8, qy + 8};
    region.readMargin();
    for (int side = 0; side < 4; ++side) {
        QuadrantVote outside;
        const QuadrantVote* beside;
        if (inside[side]) {
            beside = &own[q ^ (side < 2 ? 1 : 2)];
        } else if (region.screenBeyond(side)) {
            outside = voteOf(region.keys(), nx[side], ny[side], paper);
            beside = &outside;
        } else {
            continue;
        }
        if (beside->line < 0) continue;
        for (int k = 0; k < 16; ++k)
            if (counts[k] > 0 && k != beside->line) counts[k] += beside->counts[k];
    }
}

Quadrants settleQuadrants(const QuadrantVote own[4], KeyRegion& region, std::uint8_t paper) {
    Quadrants quadrants;
    for (int q = 0; q < 4; ++q) {
        quadrants.line[q] = own[q].line >= 0;
        if (quadrants.line[q]) {
            quadrants.key[q] = static_cast<std::uint8_t>(own[q].line);
            continue;
        }
        int counts[16];
        std::memcpy(counts, own[q].counts, sizeof counts);
        int colours = 0;
        for (int k = 0; k < 16; ++k) colours += counts[k] > 0;
        if (colours > 1) borrowFromLines(q, own, region, paper, counts);
        quadrants.key[q] = commonest(counts, paper);
    }
    return quadrants;
}

// Paper: the cell's own when a quadrant shows it, else the commonest.
std::uint8_t paperOf(const Quadrants& quadrants, std::uint8_t cellPaper) {
    for (int q = 0; q < 4; ++q)
        if (quadrants.key[q] == cellPaper) return cellPaper;
    std::uint8_t paper = cellPaper;
    int most = 0;
    for (int q = 0; q < 4; ++q) {
        int n = 0;
        for (int r = 0; r < 4; ++r) n += quadrants.key[r] == quadrants.key[q];
        if (n > most) {
            most = n;
            paper = quadrants.key[q];
        }
    }
    return paper;
}

// Ink: a line's colour first, then the colour of most quadrants; paper when
// every quadrant shows paper.
std::uint8_t inkOf(const Quadrants& quadrants, std::uint8_t paper) {
    std::uint8_t ink = paper;
    int bestScore = 0;
    for (int q = 0; q < 4; ++q) {
        if (quadrants.key[q] == paper) continue;
        int score = 0;
        for (int r = 0; r < 4; ++r)
            if (quadrants.key[r] == quadrants.key[q]) score += quadrants.line[r] ? 8 : 1;
        if (score > bestScore) {
            bestScore = score;
            ink = quadrants.key[q];
        }
    }
    return ink;
}

BlockPicture twoColours(const Quadrants& quadrants, std::uint8_t cellPaper) {
    BlockPicture picture;
    picture.paper = paperOf(quadrants, cellPaper);
    picture.ink = inkOf(quadrants, picture.paper);
    for (int q = 0; q < 4; ++q)
        if (picture.ink != picture.paper && quadrants.key[q] == picture.ink) picture.pattern |= 1 << q;
    return picture;
}

BlockPicture weigh(KeyRegion& region) {
    const std::uint8_t paper = region.paper();
    QuadrantVote own[4];
    for (int q = 0; q < 4; ++q) own[q] = voteOf(region.keys(), quadrantX(q), quadrantY(q), paper);
    return twoColours(settleQuadrants(own, region, paper), paper);
}

}  // namespace

struct BlockPictureRule::Cache {
    struct Entry {
        RawBlock region;
        BlockPicture picture;
        bool valid = false;
    };
    static constexpr int size = 1024;
    std::array<Entry, size> entries{};

    Entry& slotFor(const RawBlock& raw) {
        const std::uint64_t hash = hashOf(raw);
        return entries[(hash ^ (hash >> 29)) % size];
    }
};

BlockPictureRule::BlockPictureRule() : cache_(std::make_unique<Cache>()) {}
BlockPictureRule::~BlockPictureRule() = default;

void BlockPictureRule::useKeys(const ColourKeys& keys) {
    keys_ = keys;
    for (Cache::Entry& entry : cache_->entries) entry.valid = false;
}

BlockPicture BlockPictureRule::pictureOf(const GraphicsPlane& page, int row, int column) const {
    const int x0 = column * cellWidth, y0 = row * cellHeight;
    if (oneColour(page, x0, y0)) {
        const std::uint8_t k = keys_.keyOf(page[y0 * screenWidth + x0]);
        return BlockPicture{0, k, k};
    }
    RawBlock raw;
    readRawBlock(page, x0, y0, raw);
    Cache::Entry& entry = cache_->slotFor(raw);
    if (entry.valid && std::memcmp(entry.region, raw, sizeof raw) == 0) return entry.picture;

    KeyRegion region(page, x0, y0, keys_, raw);
    const BlockPicture picture = weigh(region);
    if (!region.marginRead()) {
        std::memcpy(entry.region, raw, sizeof raw);
        entry.picture = picture;
        entry.valid = true;
    }
    return picture;
}

std::uint8_t BlockPictureRule::paperUnder(const GraphicsPlane& page, int row, int column, int width) const {
    int counts[16] = {};
    const int x0 = column * cellWidth, y0 = row * cellHeight;
    const int x1 = std::min(x0 + width * cellWidth, screenWidth);
    for (int y = y0; y < y0 + cellHeight; ++y) {
        const std::uint8_t* line = page.data() + y * screenWidth;
        for (int x = x0; x < x1; ++x) ++counts[keys_.keyOf(line[x])];
    }
    return commonest(counts, 0);
}

}  // namespace tarvenox

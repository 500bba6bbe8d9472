// SPDX-License-Identifier: MIT
#pragma once
// The block-picture rule: the graphics under one terminal cell in the two
// colours and one character a cell can show.
//
//  - A cell is cut into four quadrants of 4 x 8 pixels. A quadrant takes the
//    colour most of its pixels have, except that a thin line wins: a pixel
//    that differs from both its neighbours above and below (a one-pixel
//    horizontal line) or from both its left and right neighbours (a
//    one-pixel vertical line), and is not of the cell's paper colour (the
//    colour most of the cell's pixels have), claims its quadrant for its
//    colour. So the table's frame and grid, the heading rule, the graph's
//    frame, ticks and dashed lines, all one pixel wide, stay visible at
//    half-cell position, and the edges of fills and bars fall on the nearest
//    half cell.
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
//    shows paper. The quadrants in ink give the block character, drawn in
//    ink over paper; a whole cell of one colour is a space in it.
//
// Colours are compared by their keys (terminal_palette.h), so two colours
// the terminal shows alike are one colour here.
#include <cstdint>
#include <memory>

#include "platform/screen/screen_model.h"
#include "platform/terminal/terminal_palette.h"

namespace tarvenox {

// Quadrant bits of a block picture.
enum : std::uint8_t { topLeft = 1, topRight = 2, bottomLeft = 4, bottomRight = 8 };

// The graphics of one cell reduced to two colour keys: the quadrants in
// pattern show ink, the others paper.
struct BlockPicture {
    std::uint8_t pattern = 0;
    std::uint8_t ink = 0;
    std::uint8_t paper = 0;
    friend bool operator==(const BlockPicture&, const BlockPicture&) = default;
};

// The rule with the colour keys it compares by, keeping the pictures of
// blocks that come again and again (a dashed line, a frame's edge).
class BlockPictureRule {
public:
    BlockPictureRule();
    ~BlockPictureRule();

    // Call when the keys change (and before the first picture): the pictures
    // kept so far are forgotten.
    void useKeys(const ColourKeys& keys);
    const ColourKeys& keys() const { return keys_; }

    // The picture of the cell at row, column (0-based) of page.
    BlockPicture pictureOf(const GraphicsPlane& page, int row, int column) const;
    // The commonest key under width cells (1 or 2) from row, column: the
    // paper that text there stands on.
    std::uint8_t paperUnder(const GraphicsPlane& page, int row, int column, int width) const;

private:
    struct Cache;
    ColourKeys keys_;
    std::unique_ptr<Cache> cache_;
};

}  // namespace tarvenox

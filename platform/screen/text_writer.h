#pragma once
// The text writer behind printText and number output: cells, wrapping, the
// line end and scrolling. In mode 87 it paints every cell it writes into the
// drawn graphics page and keeps the record in drawnText.
#include <string_view>

#include "platform/screen/screen_model.h"

namespace tarvenox {

// The characters at the cursor in the colour in effect, no line end.
void writeCharacters(ScreenModel& model, std::string_view shiftJis);
// Column 1 of the next row; on the last row the text scrolls up instead.
void makeLineEnd(ScreenModel& model);
// Every cell of the plane being written empty (mode 87: the record, with
// its blocks painted black).
void clearTextCells(ScreenModel& model);
// Mode 87: paints the block of one recorded cell.
void paintCellBlock(ScreenModel& model, int row, int column);

}  // namespace tarvenox

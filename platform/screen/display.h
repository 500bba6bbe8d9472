#pragma once
// The display operations the program drives the screen with. Integer
// arguments are 16-bit; of a colour, row, column, mode or switch only the low
// eight bits count. Optional arguments may be absent, which differs from
// every value. A bad argument raises error 5 (a single corner outside the
// 16-bit range: 6) before anything on the screen changes.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/arith/single.h"

namespace tarvenox {

using OptionalArgument = std::optional<std::int16_t>;
constexpr OptionalArgument absent = std::nullopt;

void setScreenMode(OptionalArgument mode, OptionalArgument colourCodeRange, OptionalArgument activePage,
                   OptionalArgument displayPage, OptionalArgument keepSwitch);
void setCursorVisible(std::int16_t visible);
void clearScreen();
void locate(OptionalArgument row, OptionalArgument column);
void setColor(std::int16_t foreground, OptionalArgument background = absent, OptionalArgument third = absent);
// Writes the text at the cursor, then a line end.
void printText(std::string_view shiftJis);
// The writer without the line end, and the line end alone (number output,
// console output).
void writeText(std::string_view shiftJis);
void lineEnd();

void drawBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t colour,
             std::int16_t style);
void drawBox(std::int16_t x1, std::int16_t y1, Single x2, Single y2, std::int16_t colour, std::int16_t style);
void fillBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t colour);
void fillBox(std::int16_t x1, std::int16_t y1, Single x2, Single y2, std::int16_t colour);

}  // namespace tarvenox

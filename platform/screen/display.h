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

// An optional 16-bit argument, used like std::optional<std::int16_t> but
// held in one 32-bit word: GCC passes a std::optional<short> through memory in
// halves that the callee reads back whole, which stalls every locate of the
// timed loops.
class OptionalArgument {
public:
    constexpr OptionalArgument() = default;
    constexpr OptionalArgument(std::nullopt_t) {}
    constexpr OptionalArgument(std::int16_t value) : bits(0x10000u | static_cast<std::uint16_t>(value)) {}

    constexpr bool has_value() const { return bits != 0; }
    constexpr explicit operator bool() const { return has_value(); }
    constexpr std::int16_t operator*() const { return static_cast<std::int16_t>(bits & 0xFFFFu); }
    constexpr std::int16_t value_or(std::int16_t otherwise) const { return has_value() ? **this : otherwise; }

private:
    std::uint32_t bits = 0;  // bit 16: present; bits 15..0: the value
};
constexpr OptionalArgument absent{};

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

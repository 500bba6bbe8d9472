// SPDX-License-Identifier: MIT
#include "app/command_tail_options.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "steps/color_table.h"
#include "platform/arith/arithmetic.h"
#include "platform/screen/screen_operations.h"
#include "platform/text/shift_jis.h"

namespace tarvenox {
namespace {

// MS-DOS keeps the tail at offsets 0x81 to 0xFF with its carriage return:
// 126 bytes of text at most.
constexpr std::size_t tailCapacity = 126;
constexpr char carriageReturn = 13;

std::vector<std::string> arguments;

// Working values of applyCommandTailOptions, singles like every number.
std::string tailText;
Single tailLength;
Single firstSlash;
Single secondSlash;
std::string optionText;

const Single zeroValue{};
const Single oneValue = singleFromFloat(1.0f);
const Single blackValue{};
const Single greyValue = singleFromFloat(7.0f);

constexpr std::string_view lcdOption = "/L";
constexpr std::string_view eightColourOption = "/8";

// The tail as MS-DOS stores it: one blank, then the arguments in Shift-JIS
// joined by blanks, cut where the space runs out. A character without a
// Shift-JIS form keeps its place as one byte, so text before a slash still
// counts. A lead byte whose second byte does not fit is dropped with it.
std::string storedTail() {
    if (arguments.empty()) return {};
    std::string joined;
    for (const std::string& argument : arguments) {
        joined.push_back(' ');
        joined += utf8ToShiftJisInPlace(argument);
    }
    std::size_t kept = 0;
    while (kept < joined.size() && kept < tailCapacity) {
        const bool pair = isLeadByte(static_cast<std::uint8_t>(joined[kept])) && kept + 1 < joined.size();
        if (pair && kept + 1 >= tailCapacity) break;
        kept += pair ? 2 : 1;
    }
    joined.resize(kept);
    return joined;
}

// 1-based position of the first "/" at or after byte start; 0 if none. The
// byte 0x2F never stands inside a double-byte character.
std::int16_t slashFrom(const std::string& text, std::int16_t start) {
    if (start < 1 || static_cast<std::size_t>(start) > text.size()) return 0;
    const std::size_t found = text.find('/', static_cast<std::size_t>(start) - 1);
    return found == std::string::npos ? 0 : static_cast<std::int16_t>(found + 1);
}

// Only the first two bytes count; a shorter text matches nothing.
bool beginsWith(const std::string& text, std::string_view option) {
    return std::string_view(text).substr(0, 2) == option;
}

bool isZero(const Single& value) { return compareValues(load(value), load(zeroValue)) == Comparison::equal; }

void selectEightColours() {
    setScreenMode(87, 0, absent, absent, 1);
    setEightColorMap();
}

}  // namespace

void setCommandLine(const std::vector<std::string>& words) { arguments = words; }

std::string commandTail() {
    const std::string stored = storedTail();
    std::size_t start = 0;
    while (start < stored.size() && stored[start] == ' ') ++start;
    std::size_t end = start;
    while (end < stored.size() && stored[end] != carriageReturn && stored[end] != '\0') ++end;

    std::string text;
    text.reserve(end - start);
    for (std::size_t i = start; i < end; ++i) {
        const auto byte = static_cast<std::uint8_t>(stored[i]);
        if (isLeadByte(byte) && i + 1 < end) {
            // Both bytes unchanged, even a second byte in the range of a-z.
            text.push_back(stored[i]);
            text.push_back(stored[++i]);
        } else if (byte >= 'a' && byte <= 'z') {
            text.push_back(static_cast<char>(byte - 'a' + 'A'));
        } else {
            text.push_back(stored[i]);
        }
    }
    return text;
}

void applyCommandTailOptions() {
    tailText = commandTail();
    tailLength = store(int16ToValue(static_cast<std::int16_t>(tailText.size())));
    firstSlash = store(int16ToValue(slashFrom(tailText, 1)));
    secondSlash = store(int16ToValue(slashFrom(tailText, roundToInt16(add(load(firstSlash), oneValue)))));
    if (isZero(tailLength)) return;

    if (isZero(secondSlash)) {
        optionText = tailText;
        if (beginsWith(optionText, lcdOption)) {
            setLcdColorMap();
        } else if (beginsWith(optionText, eightColourOption)) {
            selectEightColours();
        }
        return;
    }

    // Two or more slashes: only the text from the second one counts.
    optionText = tailText.substr(static_cast<std::size_t>(roundToInt16(load(secondSlash))) - 1);
    if (beginsWith(optionText, eightColourOption)) {
        selectEightColours();
    } else if (beginsWith(optionText, lcdOption)) {
        setLcdColorMap();
    }
}

// Slots 0 and 8 black, every other slot 7.
void setLcdColorMap() {
    for (std::size_t slot = 0; slot < ColorTable.size(); ++slot)
        ColorTable[slot] = (slot == 0 || slot == 8) ? blackValue : greyValue;
}

// As the LCD map, with slot 3 (the title's first colour) black as well.
void setEightColorMap() {
    for (std::size_t slot = 0; slot < ColorTable.size(); ++slot)
        ColorTable[slot] = (slot == 0 || slot == 3 || slot == 8) ? blackValue : greyValue;
}

}  // namespace tarvenox

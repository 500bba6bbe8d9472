// SPDX-License-Identifier: MIT
// The options as the program receives them from the shell: the command tail
// MS-DOS would have stored, the map chosen and whether the mode changed.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "steps/color_table.h"
#include "app/command_tail_options.h"
#include "support/measurement_fixture.h"
#include "platform/screen/screen_model.h"

namespace tarvenox {
namespace {

enum class Map { defaults, lcd, eightColour };

void runWith(const std::vector<std::string>& arguments) {
    setCommandLine(arguments);
}

Map chosenMap() {
    std::array<float, 32> values{};
    for (int slot = 0; slot < 32; ++slot) values[slot] = floatOf(ColorTable[slot]);
    auto matches = [&](auto valueOf) {
        for (int slot = 0; slot < 32; ++slot)
            if (values[slot] != valueOf(slot)) return false;
        return true;
    };
    if (matches([](int slot) { return static_cast<float>(slot); })) return Map::defaults;
    if (matches([](int slot) { return slot == 0 || slot == 8 ? 0.0f : 7.0f; })) return Map::lcd;
    if (matches([](int slot) { return slot == 0 || slot == 3 || slot == 8 ? 0.0f : 7.0f; }))
        return Map::eightColour;
    ADD_FAILURE() << "the colour table holds none of the three maps";
    return Map::defaults;
}

struct OptionCase {
    std::vector<std::string> arguments;
    Map map;
    bool modeChanged;  // to mode 87
};

const std::string longWord(124, 'x');

const OptionCase optionCases[] = {
    {{}, Map::defaults, false},
    {{"   "}, Map::defaults, false},
    {{"", ""}, Map::defaults, false},
    {{"/L"}, Map::lcd, false},
    {{"   /L"}, Map::lcd, false},
    {{"/L   "}, Map::lcd, false},
    {{"/LCD"}, Map::lcd, false},
    {{"/l"}, Map::lcd, false},
    {{"/8"}, Map::eightColour, true},
    {{"/8x"}, Map::eightColour, true},
    {{"a", "/L"}, Map::defaults, false},
    {{"a/8"}, Map::defaults, false},
    {{"/"}, Map::defaults, false},
    {{"\t/L"}, Map::defaults, false},
    {{"L/"}, Map::defaults, false},
    // Two or more slashes: only the text from the second one counts.
    {{"/L", "/8"}, Map::eightColour, true},
    {{"/L/8"}, Map::eightColour, true},
    {{"//8"}, Map::eightColour, true},
    {{"a/b/8"}, Map::eightColour, true},
    {{"/L/a/8"}, Map::defaults, false},
    {{"/8/"}, Map::defaults, false},
    {{"/8", "/x"}, Map::defaults, false},
    {{"/8", "/L"}, Map::lcd, false},
    {{"/8", "/l"}, Map::lcd, false},
    // Full-width slash and L are double-byte characters, not options.
    {{"／Ｌ"}, Map::defaults, false},
    {{"／８"}, Map::defaults, false},
    // A character without a Shift-JIS form still stands before the option.
    {{"é/8"}, Map::defaults, false},
    {{"€/8"}, Map::defaults, false},
    {{"\u00A0/L"}, Map::defaults, false},
    {{"/éL"}, Map::defaults, false},
    {{"/xL"}, Map::defaults, false},
    {{"x/8"}, Map::defaults, false},
    {{"é", "/8", "/L"}, Map::lcd, false},
    // The tail ends at a carriage return.
    {{"/L\r/8"}, Map::lcd, false},
    {{"x\r/L"}, Map::defaults, false},
    // Cut to the 126 bytes MS-DOS keeps: the second slash no longer fits.
    {{"/L", longWord, "/8"}, Map::lcd, false},
    {{"/L" + std::string(300, 'x')}, Map::lcd, false},
};

class CommandTailOptionsTable : public ::testing::TestWithParam<OptionCase> {
protected:
    void SetUp() override { testing::startServices(); }
};

TEST_P(CommandTailOptionsTable, MapAndMode) {
    const OptionCase& c = GetParam();
    runWith(c.arguments);
    applyCommandTailOptions();
    EXPECT_EQ(chosenMap(), c.map);
    EXPECT_EQ(screenModel().mode, c.modeChanged ? 87 : 88);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandTailOptionsTable, ::testing::ValuesIn(optionCases));

struct TailCase {
    std::vector<std::string> arguments;
    std::string tail;  // Shift-JIS
};

const TailCase tailCases[] = {
    {{}, ""},
    {{"  /l  ", "ab"}, "/L   AB"},
    {{"\t/l"}, "\t/L"},
    // Both bytes of a double-byte character unchanged, even a second byte
    // in the range of a-z ("テ" is 0x83 0x65).
    {{"テa"}, "\x83\x65" "A"},
    // Bytes that are not UTF-8 are kept; 0x82 then pairs with the next byte.
    {{"\x82z/l"}, "\x82z/L"},
    {{"a\rb"}, "A"},
    // One byte in place of each character without a Shift-JIS form.
    {{"é€/l", "\U0001F600"}, "?" "?/L ?"},
    // 126 bytes fit after the blank the tail starts with ...
    {{std::string(125, 'a') + "b"}, std::string(125, 'A')},
    {{std::string(123, 'a') + "あ"}, std::string(123, 'A') + "\x82\xA0"},
    // ... and a lead byte whose second byte does not fit is dropped.
    {{std::string(124, 'a') + "あ"}, std::string(124, 'A')},
};

class CommandTailTable : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTailTable, BuiltAsStored) {
    runWith(GetParam().arguments);
    EXPECT_EQ(commandTail(), GetParam().tail);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandTailTable, ::testing::ValuesIn(tailCases));

}  // namespace
}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/text/shift_jis.h"

#include <gtest/gtest.h>

namespace tarvenox {

// Checks the conversions between UTF-8 and Shift-JIS, their treatment of invalid or unmappable
// input, and the UTF-8 form of single cell characters.
TEST(ShiftJis, RoundTripsTheProgramsCharacters) {
    const std::string utf8 = "測定中　三角関数 ｱ";
    const std::string sjis = utf8ToShiftJis(utf8);
    EXPECT_EQ(sjis.substr(0, 2), "\x91\xAA");
    EXPECT_EQ(sjis.substr(6, 2), "\x81\x40");  // ideographic space
    EXPECT_EQ(shiftJisToUtf8(sjis), utf8);
}

TEST(ShiftJis, InvalidUtf8IsKeptOrDropped) {
    EXPECT_EQ(utf8ToShiftJis("a\xFF" "b"), "a\xFF" "b");
    EXPECT_EQ(utf8ToShiftJis("a\xFF" "b", false), "ab");
    EXPECT_EQ(utf8ToShiftJis("x\U0001F600y"), "xy");  // no Shift-JIS form
    // One question mark per unmappable character, not per byte: the four-byte emoji and the
    // two-byte é give two, while the invalid 0xFF stays.
    EXPECT_EQ(utf8ToShiftJisInPlace("x\U0001F600é\xFF" "y"), "x??\xFF" "y");
}

TEST(ShiftJis, CellCharactersShowYenAndOverline) {
    EXPECT_EQ(cellCharacterToUtf8(0x5C), "\u00A5");
    EXPECT_EQ(cellCharacterToUtf8(0x7E), "\u203E");
    EXPECT_EQ(cellCharacterToUtf8(0x8140), "\u3000");
    EXPECT_EQ(shiftJisToUtf8("\x81"), "\uFFFD");  // lone lead byte
}

}  // namespace tarvenox

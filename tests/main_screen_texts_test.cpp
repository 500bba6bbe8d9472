// SPDX-License-Identifier: MIT
// The main screen's texts must reach the screen as the exact Shift-JIS bytes,
// each as wide as the table cell it is lined up with.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "app/main_screen_texts.h"
#include "platform/text/shift_jis.h"
#include "platform/text/program_texts.h"

namespace tarvenox {
namespace {

// Columns by the text writer's rule; -1 for a byte the program's texts never hold.
int columnsOf(std::string_view text) {
    int columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<std::uint8_t>(text[i]);
        if (isLeadByte(byte)) {
            if (i + 1 == text.size()) return -1;
            // Steps over the trail byte, which can look like a character of its own: the 0x40 of
            // U+3000 would pass the ASCII test below and add a third column.
            ++i;
            columns += 2;
        } else if ((byte >= 0x20 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xDF)) {
            columns += 1;
        } else {
            return -1;
        }
    }
    return columns;
}

struct Expected {
    const char* name;
    std::string_view text;
    const char* utf8;
    // Screen cells, not bytes of the UTF-8 form: the result heading is 2 + 2 + 10 + 2 = 16.
    int columns;
};

TEST(MainScreenTexts, BytesAndWidths) {
    const Expected table[] = {
        {"title", titleText, " ［ 数値演算速度測定プログラム ］ ", 34},
        {"name line", nameLineText, "TARVENOX  Ver1.50", 17},
        {"operation", operationHeading, "演   算   内   容", 17},
        {"pass count", passCountHeading, "演算回数", 8},
        {"time", timeHeading, "演算時間", 8},
        {"reference", referenceHeading, "基準値", 6},
        {"result", resultHeading, "結\u3000          果", 16},
        {"sine", sineTestName, " 1 :  三  角  関  数", 20},
        {"square root", squareRootTestName, " 2 :  平    方    根", 20},
        {"legend", startKeyLegend, "[ CR ] = 実\u3000行         [ ESC ] = 終\u3000了", 40},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        // Compares characters after decoding; the width check below counts from the raw bytes, so
        // it does not depend on the decoder.
        EXPECT_EQ(shiftJisToUtf8(e.text), e.utf8);
        EXPECT_EQ(columnsOf(e.text), e.columns);
    }
}

TEST(MainScreenTexts, IdeographicSpacesAndFullWidthBracketsAreDoubleByte) {
    // Four bytes are two double-byte characters, pinned here without going through the decoder.
    EXPECT_EQ(std::string(resultHeading.substr(0, 4)), "\x8C\x8B\x81\x40");  // 結, U+3000
    EXPECT_EQ(std::string(titleText.substr(0, 3)), " \x81\x6D");           // blank, ［
    EXPECT_EQ(std::string(titleText.substr(titleText.size() - 3)), "\x81\x6E ");
}

TEST(MainScreenTexts, CreditLinesAreTwentySixSingleWidthColumnsNamingTheUnit) {
    for (std::string_view line : {creditLine, creditLineSoftware}) {
        SCOPED_TRACE(std::string(line));
        EXPECT_EQ(line.size(), 26u);
        // A double-width character takes two bytes and two columns, so an accepted text has as
        // many columns as bytes; this adds that no byte makes columnsOf return -1.
        EXPECT_EQ(columnsOf(line), 26);
        // With no blank at either end, the 26 columns are not reached by padding.
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
    }
    EXPECT_EQ(creditLine, "Re-created for Linux (x87)");
    EXPECT_EQ(creditLineSoftware.find("x87"), std::string_view::npos);
}

}  // namespace
}  // namespace tarvenox

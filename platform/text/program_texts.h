// SPDX-License-Identifier: MIT
#pragma once
// The program's texts that several rooms show, in Shift-JIS, each written
// once. Blanks and ideographic spaces are counted: they line the texts up
// with the table's cells.
#include <string_view>

namespace tarvenox {

extern const std::string_view titleText;               // row 1, column 24, 34 columns
extern const std::string_view nameLineText;            // row 1, column 60, 17 columns
extern const std::string_view sineTestName;            // row 6, column 4, 20 columns
extern const std::string_view squareRootTestName;      // row 8, column 4, 20 columns
extern const std::string_view startKeyLegend;          // row 24, column 7, 40 columns
extern const std::string_view fasterClosingText;       // "秒 ) High"
extern const std::string_view slowerClosingText;       // "秒 ) low"
extern const std::string_view equalClosingText;        // "秒 )"
extern const std::string_view referenceMachineText;    // "PC-9801FA2"
extern const std::string_view referenceUnitText;       // "487SX-20"
extern const std::string_view trigonometricLabelText;  // the graph's label of test 1
extern const std::string_view squareRootLabelText;     // the graph's label of test 2
extern const std::string_view argumentOutOfRangeText;  // error 5
extern const std::string_view overflowText;            // error 6
extern const std::string_view divisionByZeroText;      // error 11

}  // namespace tarvenox

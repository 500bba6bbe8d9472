// SPDX-License-Identifier: MIT
#pragma once
// The main screen's texts, in Shift-JIS. Blanks and ideographic spaces are
// counted: they line the texts up with the table's cells.
#include <string_view>

namespace tarvenox {

extern const std::string_view operationHeading;    // row 3, column 7, 17 columns
extern const std::string_view passCountHeading;    // row 3, column 29, 8 columns
extern const std::string_view timeHeading;         // row 3, column 40, 8 columns
extern const std::string_view referenceHeading;    // row 3, column 50, 6 columns
extern const std::string_view resultHeading;       // row 3, column 60, 16 columns
extern const std::string_view creditLine;          // row 24, column 55, 26 columns: the x87 in use
extern const std::string_view creditLineSoftware;  // the same place: the software unit in use
// A paced run (TARVENOX_PACE), the same place, 23 columns: ends where the others end.
extern const std::string_view pacedCreditLine;
extern const std::string_view pacedCreditLineSoftware;

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "app/main_screen_texts.h"

namespace tarvenox {

// Holds the headings and credit lines that drawMainScreen places. The header's extern declarations
// give these const objects external linkage; without that include they would be private to this
// file.
const std::string_view operationHeading = "演   算   内   容";
const std::string_view passCountHeading = "演算回数";
const std::string_view timeHeading = "演算時間";
const std::string_view referenceHeading = "基準値";
const std::string_view resultHeading = "結　          果";
const std::string_view creditLine = "Re-created for Linux (x87)";
const std::string_view creditLineSoftware = "Re-created for Linux (emu)";
// Keep both paced lines ASCII, since their size() sets the starting column.
const std::string_view pacedCreditLine = "Re-created (x87, paced)";
const std::string_view pacedCreditLineSoftware = "Re-created (emu, paced)";

}  // namespace tarvenox

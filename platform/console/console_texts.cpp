// SPDX-License-Identifier: MIT
#include "platform/console/console_texts.h"

namespace tarvenox {

// Holds the fixed wording of the break, the closing prompt and the failure report, which joins its
// pieces without separators, so spaces belong here.
const std::string_view breakText = "*Break*";
const std::string_view closingPromptText = "何かキーを押してください";
const std::string_view reportLineLabel = "line=";
const std::string_view noLineNumberText = "行番号がありません : ";
const std::string_view reportModuleLabel = "module=";
const std::string_view moduleName = "TARVENOX";
const std::string_view reportAddressLabel = " at address ";

}  // namespace tarvenox

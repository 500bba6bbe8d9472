// SPDX-License-Identifier: MIT
#pragma once
// The console's own texts, in Shift-JIS.
#include <string_view>

namespace tarvenox {

extern const std::string_view breakText;           // "*Break*"
extern const std::string_view closingPromptText;   // "何かキーを押してください"
extern const std::string_view reportLineLabel;     // "line="
extern const std::string_view noLineNumberText;    // "行番号がありません : "
extern const std::string_view reportModuleLabel;   // "module="
extern const std::string_view moduleName;          // "TARVENOX"
extern const std::string_view reportAddressLabel;  // " at address "

}  // namespace tarvenox

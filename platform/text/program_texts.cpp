// SPDX-License-Identifier: MIT
// Written in UTF-8, compiled to Shift-JIS.
#include "platform/text/program_texts.h"

namespace tarvenox {

// Defines the shared texts as views of string literals, which last as long as the program; the
// header's extern declarations give these const objects external linkage.
const std::string_view titleText = " ［ 数値演算速度測定プログラム ］ ";
const std::string_view nameLineText = "TARVENOX  Ver1.50";
const std::string_view sineTestName = " 1 :  三  角  関  数";
// Three characters four blanks apart fill the same 14 columns as the four above two apart: 6 + 2 +
// 4 + 2 + 4 + 2 = 20.
const std::string_view squareRootTestName = " 2 :  平    方    根";
const std::string_view startKeyLegend = "[ CR ] = 実　行         [ ESC ] = 終　了";
const std::string_view fasterClosingText = "秒 ) High";
const std::string_view slowerClosingText = "秒 ) low";
const std::string_view equalClosingText = "秒 )";
const std::string_view referenceMachineText = "PC-9801FA2";
const std::string_view referenceUnitText = "487SX-20";
const std::string_view trigonometricLabelText = "三角関数";
const std::string_view squareRootLabelText = "平 方 根";
const std::string_view argumentOutOfRangeText = "引数が有効範囲にありません";
const std::string_view overflowText = "オーバーフローしました";
const std::string_view divisionByZeroText = "0 で除算しました";

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "report_command/chart_texts.h"

namespace tarvenox::reportCommand {

// The title and name line as the program's screens show them.
const std::string_view chartHeadingText = "速　度　比";
const std::string_view chartReferenceText = "基準機 PC-9801FA2 487SX-20 ( 22 秒 ) = 1 倍";
const std::string_view chartSoftwareModeText = "ソフトウェア演算";
const std::string_view chartTimesText = "倍";
const std::string_view chartScaleUnitText = "(倍)";
const std::string_view chartLegendText = "対数目盛 :  倍 = 22 秒 ÷ 測定区間全体の時間";

}  // namespace tarvenox::reportCommand

// SPDX-License-Identifier: MIT
// Written in UTF-8, compiled to Shift-JIS. Blank counts matter: they line the
// texts up with the table's cells and the graph's scale.
#include "measurement/measurement_texts.h"

namespace tarvenox {

const std::string_view measuringLabelText = " 測 定 中 ";
const std::string_view closingLegendText = "[ CR ] = 再　実　行     [ ESC ] = 終　了";
const std::string_view secondsText = "秒";
constexpr char timesWritten[] = "回";
static_assert(std::string_view(timesWritten) == timesText, "timesText: the Shift-JIS bytes of the character");
const std::string_view percentOpenText = "% (";

// 72 columns from column 10: the last blank wraps to the next row.
const std::string_view scaleText =
    "  0            20          40           60           80         100(秒) ";

}  // namespace tarvenox

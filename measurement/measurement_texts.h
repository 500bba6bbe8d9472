// SPDX-License-Identifier: MIT
#pragma once
// The run screen's texts, in Shift-JIS.
#include <string_view>

namespace tarvenox {

extern const std::string_view measuringLabelText;
extern const std::string_view closingLegendText;
extern const std::string_view secondsText;
// The unit after each count, printed on every pass of the timed loops: its
// bytes are known where it is printed, so printText tests neither its
// length nor its lead byte there. measurement_texts.cpp checks them against
// the text as written.
inline constexpr char timesCharacter[] = {'\x89', '\xF1', '\0'};
inline constexpr std::string_view timesText{timesCharacter, 2};
extern const std::string_view percentOpenText;

// The comparison graph.
extern const std::string_view scaleText;

}  // namespace tarvenox

#pragma once
// The run screen's texts, in Shift-JIS.
#include <string_view>

namespace tarvenox {

extern const std::string_view measuringLabelText;
extern const std::string_view closingLegendText;
extern const std::string_view secondsText;
extern const std::string_view timesText;
extern const std::string_view percentOpenText;

// The comparison graph.
extern const std::string_view scaleText;

}  // namespace tarvenox

#pragma once
// The run screen's texts, in Shift-JIS.
#include <string_view>

namespace tarvenox {

extern const std::string_view measuringLabelText;
extern const std::string_view trigonometricNameText;
extern const std::string_view squareRootNameText;
extern const std::string_view startLegendText;
extern const std::string_view closingLegendText;
extern const std::string_view secondsText;
extern const std::string_view timesText;
extern const std::string_view percentOpenText;
extern const std::string_view fasterClosingText;
extern const std::string_view slowerClosingText;
extern const std::string_view equalClosingText;

// The comparison graph.
extern const std::string_view referenceMachineText;
extern const std::string_view referenceUnitText;
extern const std::string_view trigonometricLabelText;
extern const std::string_view squareRootLabelText;
extern const std::string_view scaleText;

}  // namespace tarvenox

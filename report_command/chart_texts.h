// SPDX-License-Identifier: MIT
#pragma once
// The chart's own texts, in Shift-JIS (compiled from UTF-8 to CP932).
#include <string_view>

namespace tarvenox::reportCommand {

extern const std::string_view chartHeadingText;
extern const std::string_view chartReferenceText;
extern const std::string_view chartSoftwareModeText;
extern const std::string_view chartTimesText;
extern const std::string_view chartScaleUnitText;
extern const std::string_view chartLegendText;

}  // namespace tarvenox::reportCommand

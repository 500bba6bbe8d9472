// SPDX-License-Identifier: MIT
#pragma once
// The text dump of a capture: mode, cursor, and per row the text, the text
// colours and the blink/reverse flags.
#include <string>

#include "platform/screen/screen_model.h"

namespace tarvenox {

std::string captureJson(const ScreenModel& model);

}  // namespace tarvenox

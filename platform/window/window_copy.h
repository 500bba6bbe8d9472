// SPDX-License-Identifier: MIT
#pragma once
// The COPY key: a PNG of the composed screen under a time-stamped name.
#include <ctime>
#include <string>

#include "platform/screen/screen_model.h"

namespace tarvenox {

// "tarvenox-YYYYMMDD-HHMMSS-mmm.png" for the local time given.
std::string copyFileName(const std::timespec& when);

// Writes the copy of the model as shown into the folder (empty: the current
// folder), never over an existing file. The path written, or empty with one
// line on standard error.
std::string copyScreen(const ScreenModel& model, const std::string& folder);

}  // namespace tarvenox

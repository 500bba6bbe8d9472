#pragma once
// The COPY key: a PNG of the composed screen under a time-stamped name.
#include <ctime>
#include <string>

namespace tarvenox {

// "tarvenox-YYYYMMDD-HHMMSS-mmm.png" for the local time given.
std::string copyFileName(const std::timespec& when);

// Writes the copy into the folder (empty: the current folder), never over an
// existing file. The path written, or empty with one line on standard error.
std::string copyScreen(const std::string& folder);

}  // namespace tarvenox

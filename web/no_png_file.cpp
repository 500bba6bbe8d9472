// SPDX-License-Identifier: MIT
// The page writes no PNG files: no capture folder and no COPY key file exist
// there (the page makes its PNG from the canvas itself).
#include "platform/capture/png_file.h"

namespace tarvenox {

bool writeRgbPng(std::FILE*, const std::uint8_t*, int, int) { return false; }

}  // namespace tarvenox

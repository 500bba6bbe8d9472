// SPDX-License-Identifier: MIT
#pragma once
// A composed 640 x 400 frame as an 8-bit RGB PNG.
#include <cstdint>
#include <cstdio>

namespace tarvenox {

// Writes the frame to an open file; false when libpng reports an error.
bool writeRgbPng(std::FILE* file, const std::uint8_t* rgb, int width, int height);

}  // namespace tarvenox

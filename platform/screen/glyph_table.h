// SPDX-License-Identifier: MIT
#pragma once
// The generated glyph table (built from Unifont at build time). Entry 0 is
// the narrow replacement box, entry 1 the wide one.
#include <cstddef>
#include <cstdint>

namespace tarvenox {

extern const std::uint16_t glyphRows[][16];
extern const std::uint16_t singleGlyphIndex[256];
// Lead bytes 0x81..0x9F then 0xE0..0xFC (60), trail bytes 0x40..0xFC (189).
extern const std::uint16_t doubleGlyphIndex[60 * 189];
extern const std::size_t glyphCount;

}  // namespace tarvenox

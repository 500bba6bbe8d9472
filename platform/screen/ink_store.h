// SPDX-License-Identifier: MIT
#pragma once
// How the writers on the timed path store and read the colour in effect:
// fast-store layouts of the screen model, each checked by an assert here so
// the model itself stays plain data.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/machine/byte_order.h"
#include "platform/screen/screen_model.h"

namespace tarvenox {

// model.ink and the two graphics colours after it are written as one 8-byte
// word, so the writer that follows setColor on every pass of the timed loops
// reads them straight from that store instead of waiting for smaller stores
// to merge. The word of each text colour pair (foreground 0..31, background
// 0..15) is looked up rather than built.
inline constexpr auto inkWords = [] {
    static_assert(sizeof(TextCell) == 6 && offsetof(TextCell, colour) == 3 && offsetof(TextCell, blink) == 4 &&
                  offsetof(TextCell, reverse) == 5);
    static_assert(offsetof(ScreenModel, inkForeground) == offsetof(ScreenModel, ink) + 6 &&
                  offsetof(ScreenModel, inkBackground) == offsetof(ScreenModel, ink) + 7);
    std::array<std::uint64_t, 32 * 16> words{};
    for (int background = 0; background < 16; ++background)
        for (int foreground = 0; foreground < 32; ++foreground) {
            const InkAttribute ink = inkOf(foreground, background);
            words[background * 32 + foreground] = 0x20u | std::uint64_t{ink.colour} << 24 |
                                                  std::uint64_t{ink.blink} << 32 | std::uint64_t{ink.reverse} << 40 |
                                                  std::uint64_t(foreground & 15) << 48 |
                                                  std::uint64_t(background & 15) << 56;
        }
    return words;
}();

// The words are these bytes as a little-endian processor loads them; a
// big-endian one sets and reads the fields instead.

// The ink of a pair inside those ranges.
inline void storeInk(ScreenModel& model, int foreground, int background) {
    const std::uint64_t word = inkWords[background * 32 + foreground];
    if constexpr (littleEndian) {
        std::memcpy(reinterpret_cast<unsigned char*>(&model) + offsetof(ScreenModel, ink), &word, sizeof word);
    } else {
        model.ink.character = static_cast<std::uint16_t>(word);
        model.ink.half = static_cast<CellHalf>((word >> 16) & 0xFF);
        model.ink.colour = static_cast<std::uint8_t>(word >> 24);
        model.ink.blink = ((word >> 32) & 0xFF) != 0;
        model.ink.reverse = ((word >> 40) & 0xFF) != 0;
        model.inkForeground = static_cast<std::uint8_t>(word >> 48);
        model.inkBackground = static_cast<std::uint8_t>(word >> 56);
    }
}

// The word storeInk writes.
inline std::uint64_t loadInkWord(const ScreenModel& model) {
    if constexpr (littleEndian) {
        std::uint64_t word;
        std::memcpy(&word, reinterpret_cast<const unsigned char*>(&model) + offsetof(ScreenModel, ink), sizeof word);
        return word;
    } else {
        return std::uint64_t{model.ink.character} | std::uint64_t{static_cast<std::uint8_t>(model.ink.half)} << 16 |
               std::uint64_t{model.ink.colour} << 24 | std::uint64_t{model.ink.blink} << 32 |
               std::uint64_t{model.ink.reverse} << 40 | std::uint64_t{model.inkForeground} << 48 |
               std::uint64_t{model.inkBackground} << 56;
    }
}

inline InkAttribute loadInk(const ScreenModel& model) {
    if constexpr (littleEndian) {
        std::uint32_t low;
        std::uint16_t high;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&model.ink);
        std::memcpy(&low, bytes, sizeof low);
        std::memcpy(&high, bytes + 4, sizeof high);
        return InkAttribute{static_cast<std::uint8_t>(low >> 24), (high & 1) != 0, (high & 0x100) != 0};
    } else {
        return InkAttribute{model.ink.colour, model.ink.blink, model.ink.reverse};
    }
}

}  // namespace tarvenox

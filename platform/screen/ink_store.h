#pragma once
// How the writers on the timed path store and read the colour in effect:
// fast-store layouts of the screen model, each checked by an assert here so
// the model itself stays plain data.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// The ink of a pair inside those ranges.
inline void storeInk(ScreenModel& model, int foreground, int background) {
    const std::uint64_t word = inkWords[background * 32 + foreground];
    std::memcpy(reinterpret_cast<unsigned char*>(&model) + offsetof(ScreenModel, ink), &word, sizeof word);
}

// The word storeInk writes.
inline std::uint64_t loadInkWord(const ScreenModel& model) {
    std::uint64_t word;
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(&model) + offsetof(ScreenModel, ink), sizeof word);
    return word;
}

inline InkAttribute loadInk(const ScreenModel& model) {
    std::uint32_t low;
    std::uint16_t high;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&model.ink);
    std::memcpy(&low, bytes, sizeof low);
    std::memcpy(&high, bytes + 4, sizeof high);
    return InkAttribute{static_cast<std::uint8_t>(low >> 24), (high & 1) != 0, (high & 0x100) != 0};
}

}  // namespace tarvenox

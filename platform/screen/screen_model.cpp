// SPDX-License-Identifier: MIT
#include "platform/screen/screen_model.h"

#include <algorithm>
#include <cstring>

#include "platform/machine/services.h"

namespace tarvenox {

// Holds the one screen state, fills its pixel planes and puts it back to its starting values.
// Clearing compares before it writes, and the reset also runs through the machine services, where
// it is registered during static initialisation.
constinit ScreenModel theScreenModel{};

namespace {

// Stops at the first line of 64 bytes that differs: a drawn block costs
// little more than its memset.
bool allOf(const std::uint8_t* bytes, std::size_t length, std::uint8_t value) {
    // Copies the byte into all eight lanes: 15 becomes 0x0F0F0F0F0F0F0F0F.
    const std::uint64_t pattern = 0x0101010101010101ull * value;
    std::size_t at = 0;
    for (; at + 64 <= length; at += 64) {
        std::uint64_t differs = 0;
        for (std::size_t word = 0; word < 64; word += 8) {
            std::uint64_t bits;
            std::memcpy(&bits, bytes + at + word, 8);
            differs |= bits ^ pattern;
        }
        if (differs != 0) return false;
    }
    for (; at < length; ++at)
        if (bytes[at] != value) return false;
    return true;
}

}  // namespace

void fillPixels(std::uint8_t* pixels, std::size_t length, std::uint8_t colour) {
    constexpr std::size_t block = 4096;
    for (std::size_t at = 0; at < length; at += block) {
        // The last block may be short: a plane of 256000 bytes is 62 full blocks and one of 2048.
        const std::size_t part = std::min(block, length - at);
        if (!allOf(pixels + at, part, colour)) std::memset(pixels + at, colour, part);
    }
}

void clearPlane(GraphicsPlane& plane) { fillPixels(plane.data(), plane.size(), 0); }

void resetScreenModel() {
    // Field by field: the model is too large for a temporary on the stack.
    ScreenModel& m = screenModel();
    const std::uint64_t version = m.version;
    m.mode = 0;
    for (auto& row : m.text) row.fill(TextCell{});
    for (auto& row : m.drawnText) row.fill(TextCell{});
    for (auto& row : m.drawnColours) row.fill(DrawnColours{});
    for (auto& page : m.pages) clearPlane(page);
    // clearPlane does not count its writes, so a copy of the shown page would otherwise pass as
    // current.
    ++m.pagesVersion;
    m.activePage = 0;
    m.displayPage = 0;
    m.palette = defaultGraphicsPalette;
    m.cursor = TextCursor{};
    m.foreground = 15;
    m.background = 0;
    m.ink = TextCell{};
    m.inkForeground = 15;
    m.inkBackground = 0;
    // Must differ from the value before the reset, or a viewer comparing versions would miss the
    // change.
    m.version = version + 1;
}

namespace {

[[maybe_unused]] const bool registered = addServiceReset(&resetScreenModel);
}  // namespace

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/window/window_snapshot.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace tarvenox {

void takeSnapshot(const ScreenModel& model, ScreenModel& snapshot) {
    static_assert(std::is_trivially_copyable_v<ScreenModel> && std::is_standard_layout_v<ScreenModel>);
    // Two pages are twice the bytes of everything else together: only the
    // shown one is copied.
    constexpr std::size_t pagesAt = offsetof(ScreenModel, pages);
    constexpr std::size_t pagesEnd = pagesAt + sizeof(ScreenModel::pages);
    // The page itself only when it changed since this snapshot last held it:
    // a quarter of a megabyte, while a timed loop changes only text.
    const bool pageHeld = snapshot.pagesVersion == model.pagesVersion && snapshot.displayPage == model.displayPage;
    const auto* from = reinterpret_cast<const unsigned char*>(&model);
    auto* to = reinterpret_cast<unsigned char*>(&snapshot);
    std::memcpy(to, from, pagesAt);
    std::memcpy(to + pagesEnd, from + pagesEnd, sizeof(ScreenModel) - pagesEnd);
    if (!pageHeld) snapshot.pages[model.displayPage] = model.shownPage();
}

}  // namespace tarvenox

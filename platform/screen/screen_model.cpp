#include "platform/screen/screen_model.h"

#include "platform/machine/services.h"

namespace tarvenox {

constinit ScreenModel theScreenModel{};

void resetScreenModel() {
    // Field by field: the model is too large for a temporary on the stack.
    ScreenModel& m = screenModel();
    const std::uint64_t version = m.version;
    m.mode = 0;
    for (auto& row : m.text) row.fill(TextCell{});
    for (auto& row : m.drawnText) row.fill(TextCell{});
    for (auto& row : m.drawnColours) row.fill(DrawnColours{});
    for (auto& page : m.pages) page.fill(0);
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
    m.version = version + 1;
}

namespace {

[[maybe_unused]] const bool registered = addServiceReset(&resetScreenModel);
}  // namespace

}  // namespace tarvenox

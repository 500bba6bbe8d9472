// SPDX-License-Identifier: MIT
// The program in a page: the canvas as its window, the command tail from the
// page's address (one argument, exactly as typed), the pace from the page's
// own setting (?pace=), the report into the page's in-memory file that the
// page shows.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "app/entry.h"
#include "web/canvas_presenter.h"

namespace {

// The page's tarvenoxPace, "" when it gives none. The caller frees it.
EM_JS(char*, pagePace, (), {
    const pace = Module.tarvenoxPace ? String(Module.tarvenoxPace) : String();
    const size = lengthBytesUTF8(pace) + 1;
    const place = _malloc(size);
    stringToUTF8(pace, place, size);
    return place;
});

}  // namespace

int main(int argc, char** argv) {
    char display[] = "TARVENOX_DISPLAY=window";
    char report[] = "TARVENOX_REPORT=/tarvenox-report.jsonl";
    char* given = pagePace();
    std::string paceEntry = std::string("TARVENOX_PACE=") + given;
    std::free(given);
    // Empty: no pace, as an empty setting is.
    char* environment[] = {display, report, paceEntry.data(), nullptr};
    tarvenox::PresenterFactories factories;
    factories.window = &tarvenox::openCanvasPresenter;
    tarvenox::programEntry(argc, argv, environment, factories);
}

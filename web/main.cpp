// SPDX-License-Identifier: MIT
// The program in a page: the canvas as its window, the command tail from the
// page's address (one argument, exactly as typed), the pace from the page's
// own setting (?pace=), the report into the page's in-memory file that the
// page shows.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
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

// The page has one presenter, its canvas.
bool openPagePresenter(const tarvenox::Settings& settings, const tarvenox::StreamFacts&,
                       std::unique_ptr<tarvenox::Presenter>& presenter, std::string& error) {
    std::string whyNot;
    presenter = tarvenox::openCanvasPresenter(settings, whyNot);
    if (presenter) return true;
    error = "tarvenox: the page's canvas cannot be used: " + whyNot;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    char report[] = "TARVENOX_REPORT=/tarvenox-report.jsonl";
    char* given = pagePace();
    std::string paceEntry = std::string("TARVENOX_PACE=") + given;
    std::free(given);
    // Empty: no pace, as an empty setting is.
    char* environment[] = {report, paceEntry.data(), nullptr};
    tarvenox::programEntry(argc, argv, environment, &openPagePresenter);
}

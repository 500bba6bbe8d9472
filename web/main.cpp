// The program in a page: the canvas as its window, the command tail from the
// page's address (one argument, exactly as typed), the report into the
// page's in-memory file that the page shows.
#include "app/entry.h"
#include "web/canvas_presenter.h"

int main(int argc, char** argv) {
    char display[] = "TARVENOX_DISPLAY=window";
    char report[] = "TARVENOX_REPORT=/tarvenox-report.jsonl";
    char* environment[] = {display, report, nullptr};
    tarvenox::PresenterFactories factories;
    factories.window = &tarvenox::openCanvasPresenter;
    return tarvenox::programEntry(argc, argv, environment, factories);
}

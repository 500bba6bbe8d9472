// SPDX-License-Identifier: MIT
#include "web/canvas_presenter.h"

#include <emscripten.h>

#include <vector>

#include "platform/keyboard/type_ahead.h"
#include "platform/machine/stop.h"
#include "platform/screen/compose.h"
#include "platform/screen/screen_model.h"
#include "platform/machine/wake.h"
#include "web/browser_yield.h"

namespace tarvenox {
namespace {

constexpr double frameGapMs = 1000.0 / 60;

// Shared by queuePageAction, which appends, and service(), which empties it; keys queued between
// two services keep their order.
std::vector<KeyText> pageKeys;

// Whole half periods since time zero, even meaning lit: 249 ms gives 0, lit; 250 ms gives 1, dark;
// 500 ms gives 2, lit again.
bool blinkLitAt(double ms) { return static_cast<long long>(ms / canvasBlinkHalfPeriodMs) % 2 == 0; }

// The page's drawing function, handed the frame as RGBA bytes.
EM_JS(void, drawPageFrame, (const unsigned char* rgba, int bytes), {
    if (Module.tarvenoxDraw) Module.tarvenoxDraw(HEAPU8.subarray(rgba, rgba + bytes));
});

}  // namespace

CanvasPresenter::CanvasPresenter()
    : rgb(new unsigned char[frameBytes]), rgba(new unsigned char[screenWidth * screenHeight * 4]) {}

void CanvasPresenter::service() {
    if (ended) return;
    if (!pageKeys.empty()) {
        // Keys that arrive while keys are disabled are dropped, not held back, so they cannot turn
        // up once keys are enabled again.
        if (keysEnabled)
            for (const KeyText& key : pageKeys) pushKey(key);
        pageKeys.clear();
    }
    const double now = emscripten_get_now();
    const bool lit = blinkLitAt(now);
    const bool changed = screenModel().version != drawnVersion || lit != drawnLit;
    // A change that comes too soon is not lost: drawnVersion and drawnLit move only in draw(), so
    // a later service still sees the difference.
    if (changed && now - lastDrawMs >= frameGapMs) draw(lit);
}

void CanvasPresenter::shutdown() {
    if (ended) return;
    // Drawn lit whatever the clock says, so blinking dots are not left dark in the lasting
    // picture, and without the frame gap, so a held-back change still shows.
    draw(true);
    ended = true;
}

void CanvasPresenter::draw(bool blinkLit) {
    const ScreenModel& model = screenModel();
    composeFrame(model, blinkLit, rgb.get());
    for (int i = 0, pixels = screenWidth * screenHeight; i < pixels; ++i) {
        rgba[i * 4] = rgb[i * 3];
        rgba[i * 4 + 1] = rgb[i * 3 + 1];
        rgba[i * 4 + 2] = rgb[i * 3 + 2];
        rgba[i * 4 + 3] = 255;
    }
    drawPageFrame(rgba.get(), screenWidth * screenHeight * 4);
    drawnVersion = model.version;
    drawnLit = blinkLit;
    lastDrawMs = emscripten_get_now();
}

std::unique_ptr<Presenter> openCanvasPresenter(const Settings&, std::string&) {
    // The program's waits return to the browser meanwhile.
    setWaitFunction(&waitInBrowser);
    return std::make_unique<CanvasPresenter>();
}

void queuePageAction(const PageKeyAction& action) {
    // Does not wait behind keys already queued.
    if (action.stop) requestStop();
    pageKeys.insert(pageKeys.end(), action.keys.begin(), action.keys.end());
    presenterDue = 1;
}

}  // namespace tarvenox

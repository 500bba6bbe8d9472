// SPDX-License-Identifier: MIT
#pragma once
// The screen in the page's 640 x 400 canvas: the composed frame (the same
// composition as the window and the capture), redrawn when the model changed
// or the blink turned, at most about 60 times a second. The page's keys wait
// in a queue of their own until service() hands them to pushKey. Runs on the
// program's only thread; the page's handlers run while the program yields.
#include <memory>
#include <string>

#include "platform/machine/presenter.h"
#include "platform/machine/settings.h"
#include "web/page_keys.h"

namespace tarvenox {

// Blinking dots are lit for this long, then dark for as long (as in the window).
constexpr double canvasBlinkHalfPeriodMs = 250;

class CanvasPresenter final : public Presenter {
public:
    CanvasPresenter();
    void service() override;
    // Draws the last state of the screen; the canvas keeps showing it.
    void shutdown() override;
    bool providesKeys() const override { return keysEnabled; }
    void setKeysEnabled(bool enabled) override { keysEnabled = enabled; }

private:
    void draw(bool blinkLit);

    std::unique_ptr<unsigned char[]> rgb, rgba;
    std::uint64_t drawnVersion = ~std::uint64_t{0};
    bool drawnLit = true;
    double lastDrawMs = -1e9;
    bool keysEnabled = true;
    bool ended = false;
};

// Opens the canvas presenter; never fails in a page.
std::unique_ptr<Presenter> openCanvasPresenter(const Settings& settings, std::string& whyNot);

// What the page's handlers hand over: queued until the next service(), which
// they ask for. STOP is requested at once, as a signal would.
void queuePageAction(const PageKeyAction& action);

}  // namespace tarvenox

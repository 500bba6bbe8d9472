// SPDX-License-Identifier: MIT
// Frame pacing on the window's thread: when the next frame may come, how
// long the thread may sleep, and the frame itself.
#include <algorithm>

#include "platform/window/window_pacing.h"
#include "platform/window/window_presenter.h"

namespace tarvenox {

double WindowPresenter::frameGapMs() const { return std::max(minimumFrameGapMs, frameCostMs / mostPresentingShare); }

// Until the blink phase flips, or sooner when a frame waits for its gap.
// Keys and handovers end the wait early.
unsigned WindowPresenter::nextWaitMs() const {
    const std::uint64_t now = WindowSurface::ticksMs();
    std::uint64_t wait = blinkHalfPeriodMs - now % blinkHalfPeriodMs;
    if ((needsRedraw || frameOutdated) && !closed()) {
        const double left = frameGapMs() - static_cast<double>(now - lastPresentMs);
        wait = std::min(wait, static_cast<std::uint64_t>(std::max(left, 0.0)) + 1);
    }
    return static_cast<unsigned>(wait);
}

void WindowPresenter::presentIfDue() {
    if (closed()) return;
    const std::uint64_t now = WindowSurface::ticksMs();
    const bool lit = blinkLitAt(now);
    const bool changed = needsRedraw || frameOutdated || lit != shownLit;
    if (changed && static_cast<double>(now - lastPresentMs) >= frameGapMs()) drawAndPresent(*shown, lit);
}

void WindowPresenter::drawAndPresent(const ScreenModel& model, bool blinkLit) {
    const double start = WindowSurface::preciseMs();
    surface.draw(model, blinkLit);
    surface.present();
    shownLit = blinkLit;
    needsRedraw = false;
    frameOutdated = false;
    lastPresentMs = WindowSurface::ticksMs();
    const double cost = WindowSurface::preciseMs() - start;
    frameCostMs = frameCostMs == 0 ? cost : (3 * frameCostMs + cost) / 4;
}

}  // namespace tarvenox

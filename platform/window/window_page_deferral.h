// SPDX-License-Identifier: MIT
#pragma once
// Which frames hand no snapshot over, just after a drawing on the shown
// graphics page. Copying the page (a quarter of a megabyte) takes tens of microseconds on
// the program's thread. The program draws on the page just before each timed
// loop, so the first frame after a drawing would often copy it inside a loop.
// That frame is skipped instead, and the next one, a frame later, takes the
// page. A drawing that goes on over many frames still gets every other frame.
// The waits hand the model over at once, page and all.
#include <cstdint>

namespace tarvenox {

class PageChangeDeferral {
public:
    // At a frame: true when the shown page (its version and which page is
    // shown) changed since the last frame and the last frame was not skipped.
    // Then this frame hands nothing over.
    bool skipFrame(std::uint64_t pagesVersion, int displayPage) {
        const bool changed = pagesVersion != seenVersion || displayPage != seenDisplayPage;
        seenVersion = pagesVersion;
        seenDisplayPage = displayPage;
        skipped = changed && !skipped;
        return skipped;
    }
    // A handover that took the page as it is now (at a wait).
    void handedOver(std::uint64_t pagesVersion, int displayPage) {
        seenVersion = pagesVersion;
        seenDisplayPage = displayPage;
        skipped = false;
    }

private:
    std::uint64_t seenVersion = ~std::uint64_t{0};
    int seenDisplayPage = -1;
    bool skipped = false;
};

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
// The frame after a drawing on the shown page hands nothing over, so that
// the page is not copied inside the timed loop that follows the drawing;
// the next frame takes it, and a drawing that goes on still gets every
// other frame.
#include "platform/window/window_page_deferral.h"

#include <gtest/gtest.h>

namespace tarvenox {
namespace {

TEST(WindowPageDeferral, SkipsOneFrameAfterEachChangeOfTheShownPage) {
    struct Step {
        const char* what;
        bool wait;  // a handover at a wait, else a frame
        std::uint64_t version;
        int displayPage;
        bool skipped;
    };
    const Step steps[] = {
        {"a wait hands the page over", true, 5, 0, false},
        {"text only: the page is held", false, 5, 0, false},
        {"drawn on: this frame waits", false, 6, 0, true},
        {"the next frame takes it", false, 6, 0, false},
        {"drawn again", false, 7, 0, true},
        {"still drawing: every other frame", false, 8, 0, false},
        {"still drawing, skipped again", false, 9, 0, true},
        {"drawn, then a wait: at once", true, 10, 0, false},
        {"after the wait nothing is owed", false, 10, 0, false},
        {"the other page shown", false, 10, 1, true},
        {"and taken a frame later", false, 10, 1, false},
    };
    PageChangeDeferral deferral;
    for (const Step& step : steps) {
        if (step.wait)
            deferral.handedOver(step.version, step.displayPage);
        else
            EXPECT_EQ(deferral.skipFrame(step.version, step.displayPage), step.skipped) << step.what;
    }
}

}  // namespace
}  // namespace tarvenox

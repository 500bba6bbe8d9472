// SPDX-License-Identifier: MIT
// The window's snapshot copies the shown page only when it changed: every way
// the program writes into a page must make the next snapshot take it again,
// or the window would go on showing an old picture.
#include "platform/window/window_snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "support/screen_fixture.h"

namespace tarvenox {
namespace {

// Never a colour number: a page still holding it was not copied.
constexpr std::uint8_t notCopied = 0xEE;

class WindowSnapshot : public testing::ScreenTest {
protected:
    // A snapshot of the screen as it is, its pages then marked.
    void takeAndMark() {
        takeSnapshot(screenModel(), *snapshot);
        for (auto& page : snapshot->pages) page.fill(notCopied);
    }
    bool pageCopied() const { return snapshot->shownPage() == screenModel().shownPage(); }
    std::unique_ptr<ScreenModel> snapshot = std::make_unique<ScreenModel>();
};

TEST_F(WindowSnapshot, TakesThePageAgainAfterEveryWayOfDrawingIntoIt) {
    struct Case {
        const char* name;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"fillBox", [] { fillBox(10, 10, 20, 20, 4); }},
        {"drawBox", [] { drawBox(30, 30, 60, 60, 2, static_cast<std::int16_t>(0xFFFF)); }},
        {"clearScreen", [] { clearScreen(); }},
        {"setScreenMode", [] { setScreenMode(87, 3, absent, absent, 0); }},
        {"text in mode 87", [] {
             locate(3, 5);
             writeText("AB");
         }},
        {"scroll in mode 87", [] {
             locate(25, 1);
             writeText(std::string(81, 'x'));
         }},
        {"clearScreen in mode 87", [] { clearScreen(); }},
        {"the other page shown", [] { setScreenMode(88, 3, 0, 1, 1); }},
    };
    takeSnapshot(screenModel(), *snapshot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillBox(0, 0, 639, 399, 5);  // whatever the case draws then changes the page
        takeAndMark();
        c.draw();
        takeSnapshot(screenModel(), *snapshot);
        EXPECT_TRUE(pageCopied());
    }
}

TEST_F(WindowSnapshot, TextInMode88LeavesTheHeldPageAlone) {
    fillBox(0, 0, 639, 399, 1);
    takeAndMark();
    locate(6, 29);
    writeText(" 12345 ");
    takeSnapshot(screenModel(), *snapshot);
    EXPECT_EQ(snapshot->shownPage()[0], notCopied) << "the unchanged page was copied again";
    EXPECT_EQ(snapshot->text, screenModel().text);
    EXPECT_EQ(snapshot->version, screenModel().version);
}

}  // namespace
}  // namespace tarvenox

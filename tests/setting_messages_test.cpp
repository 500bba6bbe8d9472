// SPDX-License-Identifier: MIT
// A setting's value inside a message: control bytes are shown, not sent, so
// the message stays one line and the user's terminal is not disturbed.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/child_process.h"
#include "platform/text/printable_setting.h"

namespace {

TEST(SettingMessages, ControlBytesAreShownEscaped) {
    EXPECT_EQ(tarvenox::printableSetting("a\nb\x1b[2J\x7f"), "a\\x0ab\\x1b[2J\\x7f");
    EXPECT_EQ(tarvenox::printableSetting("/tmp/\xe6\xb8\xac"), "/tmp/\xe6\xb8\xac");  // UTF-8 stays
}

TEST(SettingMessages, AnUnknownDisplayWithALineFeedIsStillOneLine) {
    const e2e::Ended finished = e2e::run({"TARVENOX_DISPLAY=win\ndow\x1b[31m"}, "\033");
    EXPECT_EQ(finished.exitCode, 1);
    EXPECT_EQ(std::count(finished.errors.begin(), finished.errors.end(), '\n'), 1) << finished.errors;
    EXPECT_EQ(finished.errors.find('\x1b'), std::string::npos) << finished.errors;
    EXPECT_NE(finished.errors.find("win\\x0adow\\x1b[31m"), std::string::npos) << finished.errors;
}

TEST(SettingMessages, AnUnusableCaptureFolderWithALineFeedIsStillOneLine) {
    e2e::TempFolder folder;
    const e2e::Ended finished =
        e2e::run({"TARVENOX_DISPLAY=none", "TARVENOX_CAPTURE=" + folder.file("missing\nparent/shots")}, "\033");
    EXPECT_EQ(finished.exitCode, 0);
    EXPECT_EQ(std::count(finished.errors.begin(), finished.errors.end(), '\n'), 1) << finished.errors;
    EXPECT_NE(finished.errors.find("missing\\x0aparent"), std::string::npos) << finished.errors;
}

}  // namespace

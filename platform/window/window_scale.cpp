// SPDX-License-Identifier: MIT
#include "platform/window/window_scale.h"

#include <algorithm>

#include "platform/screen/screen_model.h"
#include "platform/text/printable_setting.h"

namespace tarvenox {

// Finds the whole-number enlargement that fits an area, and checks a user's setting against such a
// limit. Division rounds down and the tighter direction wins: 1920 x 1040 gives min(3, 2) = 2.
int fittingScale(int usableWidth, int usableHeight) {
    const int scale = std::min(usableWidth / screenWidth, usableHeight / screenHeight);
    return std::clamp(scale, 1, largestScale);
}

int chooseScale(const char* setting, int fitting, std::string& warning) {
    warning.clear();
    if (setting == nullptr || *setting == '\0') return 0;
    // Digits only: no sign, no blanks, nothing after.
    int value = 0;
    bool whole = true;
    for (const char* c = setting; *c != '\0' && whole; ++c) {
        whole = *c >= '0' && *c <= '9';
        // Digits are no longer added once value exceeds largestScale, so a long number cannot
        // overflow: 9999 stops at 99 and is refused below.
        if (whole && value <= largestScale) value = value * 10 + (*c - '0');
    }
    const std::string named = "tarvenox: TARVENOX_SCALE=\"" + printableSetting(setting) + "\" ";
    if (!whole || value < 1 || value > largestScale) {
        warning = named + "is not a whole number from 1 to " + std::to_string(largestScale);
        return 0;
    }
    // With fitting 0 this limit is skipped.
    if (fitting > 0 && value > fitting) {
        warning = named + "is larger than the screen can show (at most " + std::to_string(fitting) + ")";
        return 0;
    }
    return value;
}

}  // namespace tarvenox

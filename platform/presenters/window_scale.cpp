/*
 * Picks the window's enlargement: a factor fitted to the desktop area serves as the fallback when
 * the setting is missing or rejected.
 */
#include "platform/presenters/window_scale.h"

#include <algorithm>

#include "platform/screen/screen_model.h"
#include "platform/text/printable_setting.h"

namespace tarvenox {

int fittingScale(int usableWidth, int usableHeight) {
    // Division rounds down and the tighter side decides: 1920 x 1040 gives min(3, 2) = 2.
    const int scale = std::min(usableWidth / screenWidth, usableHeight / screenHeight);
    return std::clamp(scale, 1, largestScale);
}

int chooseScale(const char* setting, int fitting, std::string& warning) {
    warning.clear();
    if (setting == nullptr || *setting == '\0') return fitting;
    // Digits only: no sign, no blanks, nothing after.
    int value = 0;
    bool whole = true;
    for (const char* c = setting; *c != '\0' && whole; ++c) {
        whole = *c >= '0' && *c <= '9';
        // Growth stops once value passes largestScale, so long input cannot overflow yet stays out
        // of range: "99999" stops at 99.
        if (whole && value <= largestScale) value = value * 10 + (*c - '0');
    }
    if (whole && value >= 1 && value <= largestScale) return value;
    warning = "tarvenox: TARVENOX_SCALE=\"" + printableSetting(setting) + "\" is not a whole number from 1 to " +
              std::to_string(largestScale) + "; using " + std::to_string(fitting);
    return fitting;
}

}  // namespace tarvenox

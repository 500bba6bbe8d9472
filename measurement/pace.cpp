// SPDX-License-Identifier: MIT
#include "measurement/pace.h"

#include <cstring>

#include "platform/machine/services.h"
#include "platform/text/printable_setting.h"

namespace tarvenox {
namespace {

// Keeps the pace in nanoseconds, with 0 for none, and turns a text setting into such a number.
// Parsing changes nothing here: the result takes effect only once it is passed to setPace.
std::int64_t pace = 0;

// Seconds as digits with one optional point, exactly in nanoseconds; -1 when
// it is not that form or exceeds the longest pace.
std::int64_t secondsText(const char* text) {
    std::int64_t whole = 0, fraction = 0, scale = 1'000'000'000;
    bool point = false, digits = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '.' && !point) {
            point = true;
            continue;
        }
        if (*c < '0' || *c > '9') return -1;
        digits = true;
        const int digit = *c - '0';
        if (!point) {
            whole = whole * 10 + digit;
            // Checked at each digit, so a long number is refused before whole can overflow.
            if (whole > longestPaceNanoseconds / 1'000'000'000) return -1;
        } else if (scale > 1) {
            // For "1.25" the steps add 200,000,000 and 50,000,000. Digits after the ninth are
            // still checked but add nothing.
            scale /= 10;
            fraction += digit * scale;
        }
    }
    if (!digits) return -1;
    const std::int64_t nanoseconds = whole * 1'000'000'000 + fraction;
    // The fraction can still exceed the limit, as in "3600.5".
    return nanoseconds <= longestPaceNanoseconds ? nanoseconds : -1;
}

}  // namespace

std::int64_t paceFromSetting(const char* setting, std::string& warning) {
    warning.clear();
    // An unset or empty setting means no pace and gives no warning.
    if (setting == nullptr || *setting == '\0') return 0;
    if (std::strcmp(setting, "reference") == 0) return referencePaceNanoseconds;
    const std::int64_t nanoseconds = secondsText(setting);
    // Zero is refused like malformed text, so "0.0" also warns.
    if (nanoseconds > 0) return nanoseconds;
    warning = "tarvenox: TARVENOX_PACE=\"" + printableSetting(setting) +
              "\" is neither \"reference\" nor a number of seconds above 0 and up to 3600; running without a pace";
    return 0;
}

void setPace(std::int64_t nanoseconds) { pace = nanoseconds > 0 ? nanoseconds : 0; }

std::int64_t paceNanoseconds() { return pace; }

namespace {

// The initializer does the registering; the variable itself is not read.
[[maybe_unused]] const bool registered = addServiceReset([] { setPace(0); });
}  // namespace

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/report/shortest_single.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tarvenox {

void appendShortestSingle(std::string& out, float value) {
    // Taken first because a NaN equals nothing, so the read-back test below could never succeed.
    if (std::isnan(value)) {
        out += std::signbit(value) ? "-nan" : "nan";
        return;
    }
    // Tests the sign bit, as -0.0 is not below zero yet must give "-0".
    if (std::signbit(value)) out.push_back('-');
    value = std::fabs(value);
    if (std::isinf(value)) {
        out += "inf";
        return;
    }
    if (value == 0.0f) {
        out.push_back('0');
        return;
    }
    // The fewest significant digits that read back as the same single.
    char scientific[32];
    // Nine significant digits identify any single, so the last round always suffices. 0.1f already
    // stops at one digit, "1e-01".
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) break;
    }
    // "d.ddde+XX": the digits and the exponent.
    const std::string_view text = scientific;
    const std::size_t e = text.find('e');
    std::string digits(text.substr(0, 1));
    // With one digit there is no point, and e is 1.
    if (e > 2) digits += text.substr(2, e - 2);
    const int exponent = std::atoi(scientific + e + 1);
    const int count = static_cast<int>(digits.size());

    std::string exponentForm = digits.substr(0, 1);
    if (count > 1) exponentForm += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    exponentForm += tail;

    std::string plainForm;
    if (exponent < 0) {
        // 0.05 is "5e-02": one zero, then the digit.
        plainForm = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= count) {
        // A whole number: of the texts as long, the one nearest the value is
        // the value itself.
        char whole[48];
        // The largest single has 39 digits, which fits.
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        plainForm = whole;
    } else {
        // 12.5 has digits "125" and exponent 1, so the point follows "12".
        plainForm = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                    digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    // 0.001 ties with "1e-03" at five characters and stays plain; 0.0001 is longer than "1e-04"
    // and loses.
    out += plainForm.size() <= exponentForm.size() ? plainForm : exponentForm;
}

}  // namespace tarvenox

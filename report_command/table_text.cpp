// SPDX-License-Identifier: MIT
#include "report_command/table_text.h"

#include <algorithm>
#include <cstdio>

namespace tarvenox::reportCommand {
namespace {

// Columns a UTF-8 text takes in a terminal: East Asian wide characters two,
// everything else one.
std::size_t displayWidth(const std::string& utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone tells how many bytes the character has.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. E3 82 B5 starts as 0x3, becomes 0xC2 and then 0x30B5, which lies in the second
        // wide range and counts two columns.
        unsigned code = length == 1 ? lead : lead & (0x7F >> length);
        // The second condition keeps a character cut off at the end of the text from reading past
        // it.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                          (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                          (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                          (code >= 0xFFE0 && code <= 0xFFE6);
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

// Pads by display columns because a printf width counts bytes and would misalign labels outside
// ASCII. Text as wide as the column gets no padding, only the two-space gap; without the test the
// unsigned subtraction could wrap.
std::string padded(const std::string& text, std::size_t width) {
    const std::size_t used = displayWidth(text);
    return text + std::string(used < width ? width - used : 0, ' ') + "  ";
}

// format must hold exactly one conversion, for a double.
std::string formatted(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string tableText(const std::vector<RunGroup>& groups) {
    // The starting widths are the lengths of the headings "label", "mode" and "test", so short
    // entries never make a column narrower than its heading.
    std::size_t labelWidth = 5, modeWidth = 4, testWidth = 4;
    for (const RunGroup& group : groups) {
        labelWidth = std::max(labelWidth, displayWidth(group.label));
        modeWidth = std::max(modeWidth, displayWidth(group.mode));
        testWidth = std::max(testWidth, displayWidth(group.test));
    }
    std::string out = "Speed-up against the reference machine (PC-9801FA2 with 487SX-20: 22 s a test = 1x)\n\n";
    char numbers[256];
    out += padded("label", labelWidth) + padded("mode", modeWidth) + padded("test", testWidth);
    // These widths (4, 10, 9, 10, 10, 10, 13) must match those of the row format below, or the
    // headings drift off their columns.
    std::snprintf(numbers, sizeof numbers, "%4s %10s %9s %10s %10s %10s %13s\n", "runs", "ns/pass", "spread",
                  "test ms", "speed-up", "loop ms", "loop speed-up");
    out += numbers;
    for (const RunGroup& group : groups) {
        out += padded(group.label, labelWidth) + padded(group.mode, modeWidth) + padded(group.test, testWidth);
        const std::string loopMilliseconds =
            group.medianLoopMilliseconds ? formatted("%.3f", *group.medianLoopMilliseconds) : "-";
        // groupRuns sets both loop figures together, so a row shows either two numbers or two
        // dashes.
        const std::string loopSpeedUp = group.loopSpeedUp ? formatted("%.1fx", *group.loopSpeedUp) : "-";
        // The speed-ups are made into text first so that the x stands right after the digits and
        // the whole is right-aligned: "10.0x" fills the last five of ten columns. The temporary
        // strings behind c_str() live until the end of this statement, long enough for snprintf.
        std::snprintf(numbers, sizeof numbers, "%4d %10.1f %9.1f %10.3f %10s %10s %13s\n", group.runs,
                      group.medianNanosecondsPerPass, group.spreadNanosecondsPerPass, group.medianMilliseconds,
                      formatted("%.1fx", group.speedUp).c_str(), loopMilliseconds.c_str(), loopSpeedUp.c_str());
        out += numbers;
    }
    out += "\n"
           "ns/pass, test ms, loop ms: medians over the runs (the middle run; of an even number of runs the mean\n"
           "  of the two middle ones), rounded to the nearest 0.1 ns and 0.001 ms; speed-ups to the nearest 0.1.\n"
           "spread: the slowest run's ns/pass minus the fastest run's.\n"
           "test ms, speed-up: the whole timed span, 22 s / test ms (sine: headings, graph and loop;\n"
           "  square root: headings and loop).\n"
           "loop ms, loop speed-up: the timed loop alone, 22 s / loop ms (\"-\": the reports do not carry it).\n";
    // Looks for the suffix that takeRun adds to the mode, so the note on pacing appears only when
    // a paced group is in the table.
    const bool anyPaced = std::any_of(groups.begin(), groups.end(), [](const RunGroup& group) {
        return group.mode.ends_with(pacedModeSuffix);
    });
    if (anyPaced)
        out += "paced (TARVENOX_PACE): the test's time includes the pace's sleeps; loop ms is the loop's real work\n"
               "  without them.\n";
    return out;
}

}  // namespace tarvenox::reportCommand

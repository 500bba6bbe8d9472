// SPDX-License-Identifier: MIT
// The command tail and the option rules against a plain model of them, on
// arguments of any bytes: the same tail, the same colour map, the same screen
// mode.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "steps/color_table.h"
#include "app/command_tail_options.h"
#include "platform/machine/failure.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/screen_operations.h"
#include "platform/text/shift_jis.h"

using namespace tarvenox;

namespace {

std::string modelTail(const std::vector<std::string>& arguments) {
    std::string stored;
    // A character without a Shift-JIS form stands as one byte.
    for (const auto& argument : arguments) stored += " " + utf8ToShiftJisInPlace(argument);
    // 126 bytes fit before the carriage return; a lead byte without its second byte goes.
    std::string cut;
    for (std::size_t i = 0; i < stored.size();) {
        const auto b = static_cast<std::uint8_t>(stored[i]);
        const std::size_t width = (isLeadByte(b) && i + 1 < stored.size()) ? 2 : 1;
        if (cut.size() + width > 126) break;
        cut.append(stored, i, width);
        i += width;
    }
    std::size_t start = 0;
    while (start < cut.size() && cut[start] == ' ') ++start;
    // The text ends at the first carriage return or NUL, even one that
    // follows a lead byte.
    std::size_t end = start;
    while (end < cut.size() && cut[end] != 13 && cut[end] != 0) ++end;
    std::string tail;
    for (std::size_t i = start; i < end; ++i) {
        const auto b = static_cast<std::uint8_t>(cut[i]);
        if (isLeadByte(b) && i + 1 < end) {
            tail.push_back(cut[i]);
            tail.push_back(cut[i + 1]);
            ++i;
            continue;
        }
        tail.push_back(b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : cut[i]);
    }
    return tail;
}

enum class Choice { none, lcd, eight };

Choice modelChoice(const std::string& tail) {
    if (tail.empty()) return Choice::none;
    const std::size_t first = tail.find('/');
    const std::size_t second = first == std::string::npos ? std::string::npos : tail.find('/', first + 1);
    const std::string option = second == std::string::npos ? tail : tail.substr(second);
    const std::string head = option.substr(0, 2);
    if (head == "/8") return Choice::eight;
    if (head == "/L") return Choice::lcd;
    return Choice::none;
}

struct Refused {};
void refuse(int, std::uint32_t) { throw Refused{}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = [] {
        setFailureHook(&refuse);
        return true;
    }();
    (void)ready;
    // Arguments are the input split at NUL bytes, as argv can hold no NUL.
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back().push_back(static_cast<char>(data[i]));
    }
    setCommandLine(arguments);

    const std::string expected = modelTail(arguments);
    if (commandTail() != expected) std::abort();

    setScreenMode(88, 3, absent, absent, 1);
    fillColourTable();
    applyCommandTailOptions();
    const Choice choice = modelChoice(expected);
    const int mode = screenModel().mode;
    if (mode != (choice == Choice::eight ? 87 : 88)) std::abort();
    for (int slot = 0; slot < 32; ++slot) {
        const float value = floatOf(ColorTable[slot]);
        float want = static_cast<float>(slot);
        if (choice != Choice::none) want = (slot == 0 || slot == 8 || (slot == 3 && choice == Choice::eight)) ? 0 : 7;
        if (value != want) std::abort();
    }
    return 0;
}

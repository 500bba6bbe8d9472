// SPDX-License-Identifier: MIT
#include "platform/keyboard/terminal_escape_keys.h"

#include "platform/keyboard/pc98_keys.h"

namespace tarvenox {
namespace {

// Sequences longer than this are not keys (or garbage): dropped.
constexpr std::size_t longestSequence = 32;

constexpr TerminalKey escapeKey{false, singleKey(escapeByte)};

struct Modifiers {
    bool shift = false;
    bool control = false;
};

// xterm's modifier parameter: 1 + (shift 1, alt 2, control 4, meta 8).
Modifiers modifiersOf(int parameter) {
    Modifiers m;
    if (parameter >= 2) {
        const int bits = parameter - 1;
        m.shift = (bits & 1) != 0;
        m.control = (bits & 4) != 0;
    }
    return m;
}

// F1-F10 as f1-f10, F11 and F12 as VF1 and VF2; Control before Shift.
TerminalKey functionKey(int number, Modifiers m) {
    return TerminalKey{false, extendedKey(pc98::functionKeyCode(number, m.shift, m.control))};
}

TerminalKey editingKey(std::uint8_t code) { return TerminalKey{false, extendedKey(code)}; }

TerminalKey homeKey(Modifiers m) { return editingKey(m.shift ? pc98::shiftHomeCode : pc98::homeCode); }

// A key by its letter after ESC [ or ESC O: arrows, Home, End, F1-F4.
std::optional<TerminalKey> letterKey(std::uint8_t final, Modifiers m) {
    switch (final) {
    case 'A': return editingKey(pc98::upCode);
    case 'B': return editingKey(pc98::downCode);
    case 'C': return editingKey(pc98::rightCode);
    case 'D': return editingKey(pc98::leftCode);
    case 'H': return homeKey(m);
    case 'F': return editingKey(pc98::helpCode);
    case 'P': case 'Q': case 'R': case 'S': return functionKey(final - 'P' + 1, m);
    default: return std::nullopt;
    }
}

// ESC [ n ~ (and rxvt's $ for Shift, ^ for Control).
std::optional<TerminalKey> tildeKey(int number, Modifiers m) {
    switch (number) {
    case 1: case 7: return homeKey(m);
    case 2: return editingKey(pc98::insertCode);
    case 3: return editingKey(pc98::deleteCode);
    case 4: case 8: return editingKey(pc98::helpCode);
    // Page Up is ROLL DOWN and Page Down ROLL UP, as on the PC-9801's keyboard.
    case 5: return editingKey(pc98::rollDownCode);
    case 6: return editingKey(pc98::rollUpCode);
    case 11: case 12: case 13: case 14: case 15: return functionKey(number - 10, m);
    case 17: case 18: case 19: case 20: case 21: return functionKey(number - 11, m);
    case 23: case 24: return functionKey(number - 12, m);
    default: return std::nullopt;
    }
}

// A sequence cut off where the held bytes end: held until more comes, and
// once the wait is over the Escape is a key of its own.
KeyStep unfinished(bool force) { return force ? KeyStep{1, escapeKey} : KeyStep{}; }

// The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
KeyStep linuxConsoleKey(const std::uint8_t* p, std::size_t n, bool force) {
    if (n == 3) return unfinished(force);
    if (p[3] >= 'A' && p[3] <= 'E') return KeyStep{4, functionKey(p[3] - 'A' + 1, {})};
    return KeyStep{4, std::nullopt};
}

// Where the parameters and intermediates after ESC [ or ESC O end: the
// index of the final byte, n when the held bytes end first, or
// longestSequence and beyond when there is none in time.
std::size_t finalByteAt(const std::uint8_t* p, std::size_t n, bool ss3) {
    std::size_t i = 2;
    // rxvt ends its shifted keys with '$', otherwise an intermediate byte.
    const bool rxvtShift = !ss3 && p[2] >= '0' && p[2] <= '9';
    while (i < n && i < longestSequence && p[i] >= 0x20 && p[i] <= 0x3F && !(rxvtShift && p[i] == '$')) ++i;
    return i;
}

// The first two numbers of the parameters in p[from, to), each at most
// four digits long in effect; missing ones are 0.
struct Parameters {
    int values[2] = {0, 0};
};

Parameters parametersOf(const std::uint8_t* p, std::size_t from, std::size_t to) {
    Parameters parameters;
    int count = 0;
    for (std::size_t k = from; k < to; ++k) {
        if (p[k] >= '0' && p[k] <= '9') {
            if (count == 0) count = 1;
            if (count <= 2 && parameters.values[count - 1] < 1000)
                parameters.values[count - 1] = parameters.values[count - 1] * 10 + (p[k] - '0');
        } else if (p[k] == ';') {
            count = count == 0 ? 2 : count + 1;
        }
    }
    return parameters;
}

// ESC O [modifier] letter; the keypad's application keys.
std::optional<TerminalKey> ss3Key(std::uint8_t final, const Parameters& parameters) {
    if (std::optional<TerminalKey> key = letterKey(final, modifiersOf(parameters.values[0]))) return key;
    if (final == 'M') return TerminalKey{false, singleKey(13)};
    if (final >= 'j' && final <= 'y') return TerminalKey{false, singleKey(static_cast<std::uint8_t>(final - 0x40))};
    if (final == 'X') return TerminalKey{false, singleKey('=')};
    return std::nullopt;
}

// ESC [ n ; m ~ (or rxvt's $ and ^), ESC [ 1 ; m letter, or ESC [ letter.
std::optional<TerminalKey> csiKey(std::uint8_t final, const Parameters& parameters) {
    if (final == '~' || final == '$' || final == '^') {
        Modifiers m = modifiersOf(parameters.values[1]);
        if (final == '$') m.shift = true;
        if (final == '^') m.control = true;
        return tildeKey(parameters.values[0], m);
    }
    return letterKey(final, modifiersOf(parameters.values[1]));
}

}  // namespace

KeyStep decodeEscapeSequence(const std::uint8_t* p, std::size_t n, bool force) {
    if (n == 1) return unfinished(force);
    // Escape before anything that does not start a sequence is the Escape
    // key; what follows is read anew.
    if (p[1] != '[' && p[1] != 'O') return KeyStep{1, escapeKey};
    if (n == 2) return unfinished(force);
    const bool ss3 = p[1] == 'O';
    if (!ss3 && p[2] == '[') return linuxConsoleKey(p, n, force);

    const std::size_t end = finalByteAt(p, n, ss3);
    if (end == n) return unfinished(force);
    if (end >= longestSequence || ((p[end] < 0x40 || p[end] > 0x7E) && p[end] != '$'))
        return KeyStep{end, std::nullopt};  // not a key: dropped
    const std::size_t used = end + 1;
    // Replies and private sequences (mouse, focus, reports): no keys.
    if (p[2] == '<' || p[2] == '=' || p[2] == '>' || p[2] == '?') return KeyStep{used, std::nullopt};
    const Parameters parameters = parametersOf(p, 2, end);
    return KeyStep{used, ss3 ? ss3Key(p[end], parameters) : csiKey(p[end], parameters)};
}

}  // namespace tarvenox

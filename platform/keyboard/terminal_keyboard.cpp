#include "platform/keyboard/terminal_keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/machine/stop.h"
#include "platform/text/shift_jis.h"

namespace tarvenox {

// ---------------------------------------------------------------- raw mode

namespace {

struct termios savedAttributes {};
volatile std::sig_atomic_t rawFd = -1;

}  // namespace

bool enterTerminalRawMode(int fd, bool keepQuitSignal) {
    if (rawFd >= 0) return true;
    struct termios attributes {};
    if (tcgetattr(fd, &attributes) != 0) return false;
    savedAttributes = attributes;
    attributes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    attributes.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
    if (keepQuitSignal) {
        // Only the quit character still signals.
        attributes.c_cc[VINTR] = _POSIX_VDISABLE;
        attributes.c_cc[VSUSP] = _POSIX_VDISABLE;
        attributes.c_lflag |= ISIG;
    } else {
        attributes.c_lflag &= ~ISIG;
    }
    attributes.c_cflag &= ~(CSIZE | PARENB);
    attributes.c_cflag |= CS8;
    attributes.c_cc[VMIN] = 0;
    attributes.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &attributes) != 0) return false;
    rawFd = fd;
    return true;
}

void leaveTerminalRawMode() {
    const int fd = rawFd;
    if (fd < 0) return;
    rawFd = -1;
    // tcsetattr is async-signal-safe; TCSANOW so a stopped output never
    // holds the way out.
    tcsetattr(fd, TCSANOW, &savedAttributes);
}

bool terminalRawModeActive() { return rawFd >= 0; }

// ---------------------------------------------------------------- decoder

std::uint64_t monotonicMilliseconds() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
}

namespace {

constexpr std::uint8_t escape = 0x1B;
// Sequences longer than this are not keys (or garbage): dropped.
constexpr std::size_t longestSequence = 32;

// The PC-9801 codes behind code 0.
enum : std::uint8_t {
    codeUp = 72,
    codeLeft = 75,
    codeRight = 77,
    codeDown = 80,
    codeHome = 71,
    codeShiftHome = 119,
    codeHelp = 79,
    codeInsert = 82,
    codeDelete = 83,
    codeRollUp = 81,
    codeRollDown = 73,
};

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
    std::uint8_t code;
    if (number <= 10) {
        code = static_cast<std::uint8_t>((m.control ? 94 : m.shift ? 84 : 59) + number - 1);
    } else {
        code = static_cast<std::uint8_t>((m.control ? 137 : m.shift ? 135 : 133) + number - 11);
    }
    return TerminalKey{false, extendedKey(code)};
}

TerminalKey editingKey(std::uint8_t code) { return TerminalKey{false, extendedKey(code)}; }

TerminalKey homeKey(Modifiers m) { return editingKey(m.shift ? codeShiftHome : codeHome); }

// A key by its letter after ESC [ or ESC O: arrows, Home, End, F1-F4.
bool letterKey(std::uint8_t final, Modifiers m, TerminalKey& key) {
    switch (final) {
    case 'A': key = editingKey(codeUp); return true;
    case 'B': key = editingKey(codeDown); return true;
    case 'C': key = editingKey(codeRight); return true;
    case 'D': key = editingKey(codeLeft); return true;
    case 'H': key = homeKey(m); return true;
    case 'F': key = editingKey(codeHelp); return true;
    case 'P': case 'Q': case 'R': case 'S': key = functionKey(final - 'P' + 1, m); return true;
    default: return false;
    }
}

// ESC [ n ~ (and rxvt's $ for Shift, ^ for Control).
bool tildeKey(int number, Modifiers m, TerminalKey& key) {
    switch (number) {
    case 1: case 7: key = homeKey(m); return true;
    case 2: key = editingKey(codeInsert); return true;
    case 3: key = editingKey(codeDelete); return true;
    case 4: case 8: key = editingKey(codeHelp); return true;
    // Page Up is ROLL DOWN and Page Down ROLL UP, as on the PC-9801's keyboard.
    case 5: key = editingKey(codeRollDown); return true;
    case 6: key = editingKey(codeRollUp); return true;
    case 11: case 12: case 13: case 14: case 15: key = functionKey(number - 10, m); return true;
    case 17: case 18: case 19: case 20: case 21: key = functionKey(number - 11, m); return true;
    case 23: case 24: key = functionKey(number - 12, m); return true;
    default: return false;
    }
}

}  // namespace

void TerminalKeyDecoder::feed(const void* bytes, std::size_t count) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (count == 0) return;
    lastArrival_ = clock_();
    while (count > 0) {
        const std::size_t room = sizeof pending_ - pendingLength_;
        const std::size_t take = count < room ? count : room;
        std::memcpy(pending_ + pendingLength_, p, take);
        pendingLength_ += take;
        p += take;
        count -= take;
        decodePending(false);
        // A full buffer that still decodes nothing cannot be a key.
        if (pendingLength_ == sizeof pending_) decodePending(true);
    }
}

bool TerminalKeyDecoder::next(TerminalKey& out) {
    if (ready_.empty() && pendingLength_ != 0 && clock_() - lastArrival_ >= escapeWaitMilliseconds)
        decodePending(true);
    if (ready_.empty()) return false;
    out = ready_.front();
    ready_.pop_front();
    return true;
}

void TerminalKeyDecoder::clear() {
    pendingLength_ = 0;
    ready_.clear();
}

void TerminalKeyDecoder::decodePending(bool force) {
    std::size_t start = 0;
    while (start < pendingLength_) {
        const std::size_t used = decodeOne(pending_ + start, pendingLength_ - start, force);
        if (used == 0) break;
        start += used;
    }
    std::memmove(pending_, pending_ + start, pendingLength_ - start);
    pendingLength_ -= start;
}

// Decodes the input at p; the bytes it used, 0 when it needs more.
std::size_t TerminalKeyDecoder::decodeOne(const std::uint8_t* p, std::size_t n, bool force) {
    const std::uint8_t b = p[0];
    auto emit = [this](TerminalKey key) { ready_.push_back(key); };

    if (b == escape) {
        // Escape on its own (after the wait), or before anything that does
        // not start a sequence, is the Escape key; what follows is read anew.
        if (n == 1 || (p[1] != '[' && p[1] != 'O')) {
            if (n == 1 && !force) return 0;
            emit(TerminalKey{false, singleKey(escape)});
            return 1;
        }
        if (n == 2) {
            if (!force) return 0;
            emit(TerminalKey{false, singleKey(escape)});
            return 1;
        }
        const bool ss3 = p[1] == 'O';
        // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
        if (!ss3 && p[2] == '[') {
            if (n == 3) {
                if (!force) return 0;
                emit(TerminalKey{false, singleKey(escape)});
                return 1;
            }
            if (p[3] >= 'A' && p[3] <= 'E') emit(functionKey(p[3] - 'A' + 1, {}));
            return 4;
        }
        // Parameters, intermediates, final byte.
        std::size_t i = 2;
        // rxvt ends its shifted keys with '$', otherwise an intermediate byte.
        const bool rxvtShift = !ss3 && p[2] >= '0' && p[2] <= '9';
        while (i < n && i < longestSequence && p[i] >= 0x20 && p[i] <= 0x3F && !(rxvtShift && p[i] == '$')) ++i;
        if (i == n) {
            if (!force) return 0;
            emit(TerminalKey{false, singleKey(escape)});
            return 1;
        }
        if (i >= longestSequence || ((p[i] < 0x40 || p[i] > 0x7E) && p[i] != '$'))
            return i;  // not a key: dropped
        const std::uint8_t final = p[i];
        const std::size_t used = i + 1;
        // Replies and private sequences (mouse, focus, reports): no keys.
        if (p[2] == '<' || p[2] == '=' || p[2] == '>' || p[2] == '?') return used;
        int parameters[2] = {0, 0};
        int count = 0;
        for (std::size_t k = 2; k < i; ++k) {
            if (p[k] >= '0' && p[k] <= '9') {
                if (count == 0) count = 1;
                if (count <= 2 && parameters[count - 1] < 1000)
                    parameters[count - 1] = parameters[count - 1] * 10 + (p[k] - '0');
            } else if (p[k] == ';') {
                count = count == 0 ? 2 : count + 1;
            }
        }
        TerminalKey key;
        if (ss3) {
            // ESC O [modifier] letter; the keypad's application keys.
            const Modifiers m = modifiersOf(parameters[0]);
            if (letterKey(final, m, key)) {
                emit(key);
            } else if (final == 'M') {
                emit(TerminalKey{false, singleKey(13)});
            } else if (final >= 'j' && final <= 'y') {
                emit(TerminalKey{false, singleKey(static_cast<std::uint8_t>(final - 0x40))});
            } else if (final == 'X') {
                emit(TerminalKey{false, singleKey('=')});
            }
            return used;
        }
        if (final == '~' || final == '$' || final == '^') {
            Modifiers m = modifiersOf(parameters[1]);
            if (final == '$') m.shift = true;
            if (final == '^') m.control = true;
            if (tildeKey(parameters[0], m, key)) emit(key);
            return used;
        }
        // ESC [ 1 ; m letter, or ESC [ letter.
        if (letterKey(final, modifiersOf(parameters[1]), key)) emit(key);
        return used;
    }

    if (b == 0x00) {
        emit(TerminalKey{false, extendedKey(3)});
        return 1;
    }
    if (b == 0x1C) {  // Ctrl+\ is STOP
        emit(TerminalKey{true, {}});
        return 1;
    }
    if (b == 0x7F) {  // what Backspace sends on most terminals: the PC-9801's BS
        emit(TerminalKey{false, singleKey(8)});
        return 1;
    }
    if (b < 0x80) {
        emit(TerminalKey{false, singleKey(b)});
        return 1;
    }
    // UTF-8: a whole character becomes its Shift-JIS key; without a Shift-JIS
    // form, or malformed, it is dropped.
    std::size_t length = 0;
    if (b >= 0xC2 && b <= 0xDF) length = 2;
    else if (b >= 0xE0 && b <= 0xEF) length = 3;
    else if (b >= 0xF0 && b <= 0xF4) length = 4;
    if (length == 0) return 1;
    for (std::size_t k = 1; k < length; ++k) {
        if (k == n) return force ? 1 : 0;
        if ((p[k] & 0xC0) != 0x80) return k;
    }
    const std::string shiftJis =
        utf8ToShiftJis(std::string_view(reinterpret_cast<const char*>(p), length), false);
    if (shiftJis.size() == 1) {
        emit(TerminalKey{false, singleKey(static_cast<std::uint8_t>(shiftJis[0]))});
    } else if (shiftJis.size() == 2) {
        emit(TerminalKey{false, doubleKey(static_cast<std::uint8_t>(shiftJis[0]),
                                          static_cast<std::uint8_t>(shiftJis[1]))});
    }
    return length;
}

// ---------------------------------------------------------------- reading

bool pumpTerminalKeys(int fd, TerminalKeyDecoder& decoder, bool passKeys) {
    bool open = true;
    // A bounded number of reads, so a flood of input cannot hold the program.
    for (int round = 0; round < 16; ++round) {
        struct pollfd watch {fd, POLLIN, 0};
        const int ready = poll(&watch, 1, 0);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) break;
        if (watch.revents & POLLIN) {
            std::uint8_t buffer[256];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0) {
                decoder.feed(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            open = false;  // readable but nothing there: hung up
            break;
        }
        if (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) open = false;
        break;
    }
    TerminalKey key;
    while (decoder.next(key)) {
        if (key.stop) requestStop();
        else if (passKeys) pushKey(key.text);
    }
    return open;
}

}  // namespace tarvenox

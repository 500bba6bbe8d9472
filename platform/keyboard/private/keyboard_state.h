// SPDX-License-Identifier: MIT
#pragma once
// The keyboard's state in one place: where keys come from, the type-ahead
// buffer, the byte a redirected input holds back, and the terminal's raw
// mode and decoder. Private to the room: only the keyboard's own files
// reach private/.
#include <termios.h>

#include <array>
#include <csignal>
#include <cstdint>

#include "platform/keyboard/key_source.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/terminal_key_decoder.h"
#include "platform/machine/signal_flag.h"

namespace tarvenox {

// Like a hardware keyboard buffer: small, and a full buffer drops new keys.
constexpr int typeAheadSize = 64;

struct KeyboardState {
    KeySource source = KeySource::none;
    bool inputEnded = false;  // the redirected input has ended: no key will come

    std::array<KeyText, typeAheadSize> typeAhead{};
    int typeAheadHead = 0;
    int typeAheadCount = 0;

    bool leadPending = false;  // a redirected lead byte waits for its trail
    std::uint8_t pendingLead = 0;
    bool redirectedEnded = false;  // the redirected input read its end

    TerminalKeyDecoder terminalDecoder;
    bool terminalOpen = true;  // false once the terminal has gone away
    struct termios savedAttributes {};  // the terminal's settings before raw mode
    struct termios rawAttributes {};    // raw mode as it was taken, for a resume
};

extern KeyboardState keyboardState;

// The terminal in raw mode, -1 when none; read by the crash clean-up.
extern SignalFlag rawModeFd;
// Raw mode is given back while the process is stopped (job control).
extern SignalFlag rawModeSuspended;

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// The terminal's bytes and escape sequences as the key texts of pollKey: a
// pure decoder, bytes and the time in, keys out. The escape sequences are
// read by terminal_escape_keys.h, UTF-8 characters by terminal_utf8_keys.h.
//
// The decoder holds a lone Escape (and any unfinished sequence) until about
// 50 ms have passed without a further byte, because pollKey never waits and a
// sequence split across two reads (SSH) must not be taken for Escape. Times
// are milliseconds from any fixed point, never going back.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/keyboard/terminal_key.h"

namespace tarvenox {

class TerminalKeyDecoder {
public:
    static constexpr std::uint64_t escapeWaitMilliseconds = 50;

    // Bytes as read from the terminal, arrived at now.
    void feed(const void* bytes, std::size_t count, std::uint64_t now);
    // The next complete input at now; false when none is ready (bytes may be
    // held until escapeWaitMilliseconds after the last arrival).
    bool next(TerminalKey& out, std::uint64_t now);
    // Bytes held, waiting for the rest of a sequence or for the timeout.
    bool holding() const { return pendingLength_ != 0; }
    // When held bytes are given up waiting for the rest (meaningful while holding).
    std::uint64_t holdEnds() const { return lastArrival_ + escapeWaitMilliseconds; }
    // Type-ahead discarded: held bytes and decoded keys alike.
    void clear();

private:
    // Decodes what the held bytes allow; force: the wait is over, so an
    // unfinished sequence is taken as what its bytes are on their own.
    void decodePending(bool force);
    // Decodes the input at p; the bytes it used, 0 when it needs more.
    std::size_t decodeOne(const std::uint8_t* p, std::size_t n, bool force);

    std::uint8_t pending_[64] = {};
    std::size_t pendingLength_ = 0;
    std::uint64_t lastArrival_ = 0;
    std::deque<TerminalKey> ready_;
};

}  // namespace tarvenox

#pragma once
// Keys from a text terminal: raw mode on and off, and the decoder that turns
// the terminal's bytes and escape sequences into the key texts of pollKey.
//
// The decoder holds a lone Escape (and any unfinished sequence) until about
// 50 ms have passed without a further byte, because pollKey never waits and a
// sequence split across two reads (SSH) must not be taken for Escape.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/keyboard/keyboard.h"

namespace tarvenox {

// Raw mode: no echo, no line buffering, no CR/LF translation on input, no
// flow control, Ctrl+C, Ctrl+Z and Ctrl+\ plain bytes, and reads that never
// wait (VMIN 0, VTIME 0), so a read after poll cannot block even if the byte
// was taken meanwhile. Output processing stays on (LF still starts a line).
// With keepQuitSignal, Ctrl+\ keeps raising SIGQUIT (so a break works while
// nobody reads the terminal); Ctrl+C and Ctrl+Z stay plain bytes.
// The attributes before the first call are saved; false when fd is not a
// terminal. Calling it again while raw does nothing.
bool enterTerminalRawMode(int fd, bool keepQuitSignal = false);
// Saved attributes back. Async-signal-safe, and does nothing when raw mode is
// not on, so every way out may call it.
void leaveTerminalRawMode();
bool terminalRawModeActive();

// One decoded input: a key text, or the STOP key (Ctrl+\).
struct TerminalKey {
    bool stop = false;
    KeyText text;
    friend bool operator==(const TerminalKey&, const TerminalKey&) = default;
};

// Milliseconds from any fixed point; injectable so tests need not sleep.
using MillisecondClock = std::uint64_t (*)();
std::uint64_t monotonicMilliseconds();

class TerminalKeyDecoder {
public:
    static constexpr std::uint64_t escapeWaitMilliseconds = 50;

    explicit TerminalKeyDecoder(MillisecondClock clock = &monotonicMilliseconds) : clock_(clock) {}

    // Bytes as read from the terminal.
    void feed(const void* bytes, std::size_t count);
    // The next complete input; false when none is ready (bytes may be held).
    bool next(TerminalKey& out);
    // Bytes held, waiting for the rest of a sequence or for the timeout.
    bool holding() const { return pendingLength_ != 0; }
    // Type-ahead discarded: held bytes and decoded keys alike.
    void clear();

private:
    // Decodes what the held bytes allow; force: the wait is over, so an
    // unfinished sequence is taken as what its bytes are on their own.
    void decodePending(bool force);
    std::size_t decodeOne(const std::uint8_t* p, std::size_t n, bool force);

    MillisecondClock clock_;
    std::uint8_t pending_[64] = {};
    std::size_t pendingLength_ = 0;
    std::uint64_t lastArrival_ = 0;
    std::deque<TerminalKey> ready_;
};

// Reads whatever fd has without waiting (poll with no timeout, then read),
// decodes it, and hands keys to pushKey (unless passKeys is false: then they
// are dropped) and STOP to requestStop. False at the end of the input
// (hang-up, read error).
bool pumpTerminalKeys(int fd, TerminalKeyDecoder& decoder, bool passKeys = true);

}  // namespace tarvenox

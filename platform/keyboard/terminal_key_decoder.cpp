// SPDX-License-Identifier: MIT
#include "platform/keyboard/terminal_key_decoder.h"

#include <cstring>

#include "platform/keyboard/terminal_escape_keys.h"
#include "platform/keyboard/terminal_utf8_keys.h"

namespace tarvenox {
namespace {

// A byte below 0x80 other than Escape: a key of its own.
TerminalKey plainByteKey(std::uint8_t b) {
    // Tested before the fall-through below, which would otherwise make it singleKey(0).
    if (b == 0x00) return TerminalKey{false, extendedKey(3)};
    if (b == 0x1C) return TerminalKey{true, {}};  // Ctrl+\ is STOP
    // What Backspace sends on most terminals: the PC-9801's BS.
    if (b == 0x7F) return TerminalKey{false, singleKey(8)};
    return TerminalKey{false, singleKey(b)};
}

}  // namespace

void TerminalKeyDecoder::feed(const void* bytes, std::size_t count, std::uint64_t now) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (count == 0) return;
    // Each arrival restarts the wait for older held bytes too.
    lastArrival_ = now;
    while (count > 0) {
        // Must not be 0, or the loop would never end; the forced decode below has to free space in
        // a full buffer.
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

bool TerminalKeyDecoder::next(TerminalKey& out, std::uint64_t now) {
    // Keys already decoded go out before the wait is looked at. An Escape that arrived at 1000 is
    // forced from 1050 on. The subtraction is unsigned, so a now before lastArrival_ would wrap
    // and force at once; with nothing held, now is not used.
    if (ready_.empty() && pendingLength_ != 0 && now - lastArrival_ >= escapeWaitMilliseconds) decodePending(true);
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
        // Under force, a held ESC [ gives the Escape key for one byte, and the next turn reads '['
        // as a plain key.
        const std::size_t used = decodeOne(pending_ + start, pendingLength_ - start, force);
        if (used == 0) break;
        start += used;
    }
    // The undecoded rest moves to the front, where the next feed appends to it; the ranges can
    // overlap, hence memmove.
    std::memmove(pending_, pending_ + start, pendingLength_ - start);
    pendingLength_ -= start;
}

std::size_t TerminalKeyDecoder::decodeOne(const std::uint8_t* p, std::size_t n, bool force) {
    if (p[0] < 0x80 && p[0] != escapeByte) {
        ready_.push_back(plainByteKey(p[0]));
        return 1;
    }
    const KeyStep step = p[0] == escapeByte ? decodeEscapeSequence(p, n, force) : decodeUtf8Key(p, n, force);
    // Bytes can be used up without giving a key, so used and key are handled separately.
    if (step.key) ready_.push_back(*step.key);
    return step.used;
}

}  // namespace tarvenox

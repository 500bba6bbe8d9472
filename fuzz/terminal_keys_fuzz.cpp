// SPDX-License-Identifier: MIT
// The terminal key decoder on any bytes, split at any points: it never
// crashes, every key it gives is well formed, and once the wait for the rest
// of a sequence is over it holds nothing back.
#include <cstdint>
#include <cstdlib>

#include "platform/keyboard/terminal_key_decoder.h"
#include "platform/text/shift_jis.h"

using namespace tarvenox;

namespace {
void checkKey(const TerminalKey& key) {
    if (key.stop) return;
    const KeyText& text = key.text;
    if (text.length < 1 || text.length > 2) std::abort();
    if (text.length == 2 && text.bytes[0] != 0 && !isLeadByte(text.bytes[0])) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TerminalKeyDecoder decoder;
    std::uint64_t now = 1000;
    std::size_t i = 0;
    TerminalKey key;
    while (i < size) {
        // The first byte of each chunk says how long the chunk is and how much time passes.
        const std::uint8_t control = data[i++];
        const std::size_t length = std::min<std::size_t>(1 + (control & 0x0F), size - i);
        decoder.feed(data + i, length, now);
        i += length;
        now += (control >> 4) * 10;
        while (decoder.next(key, now)) checkKey(key);
    }
    now += 10 * TerminalKeyDecoder::escapeWaitMilliseconds;
    while (decoder.next(key, now)) checkKey(key);
    if (decoder.holding()) std::abort();
    return 0;
}

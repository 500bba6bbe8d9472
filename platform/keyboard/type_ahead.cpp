#include "platform/keyboard/type_ahead.h"

#include <array>

namespace tarvenox {
namespace {

// Like a hardware keyboard buffer: small, and a full buffer drops new keys.
constexpr int bufferSize = 64;
std::array<KeyText, bufferSize> buffer;
int head = 0;
int count = 0;

}  // namespace

void pushKey(KeyText key) {
    if (key.empty() || count == bufferSize) return;
    buffer[(head + count) % bufferSize] = key;
    ++count;
}

KeyText takeBufferedKey() {
    if (count == 0) return {};
    KeyText key = buffer[head];
    head = (head + 1) % bufferSize;
    --count;
    return key;
}

void clearKeyBuffer() {
    head = 0;
    count = 0;
}

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
// Keys from a redirected standard input: whatever the bytes, reading never
// fails and the keys are the input, byte for byte, nothing lost or added,
// with a double-byte key only where a lead byte has its second byte.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/keyboard/redirected_input.h"
#include "platform/text/shift_jis.h"

using namespace tarvenox;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("keys", 0);
    if (fd < 0) return 0;
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    lseek(fd, 0, SEEK_SET);
    resetRedirectedInput();
    std::string seen;
    KeyText key;
    for (std::size_t guard = 0; guard <= size + 2; ++guard) {
        const InputState state = readRedirectedKey(fd, key);
        if (state == InputState::ended) break;
        if (state != InputState::key) continue;
        if (key.length < 1 || key.length > 2) std::abort();
        if (key.length == 2 && !isLeadByte(key.bytes[0])) std::abort();
        seen.append(key.view());
    }
    if (seen != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
    return 0;
}

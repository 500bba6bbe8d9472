// SPDX-License-Identifier: MIT
#include "platform/keyboard/terminal_key_pump.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/keyboard/type_ahead.h"
#include "platform/machine/stop.h"

namespace tarvenox {

std::uint64_t monotonicMilliseconds() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
}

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
                decoder.feed(buffer, static_cast<std::size_t>(got), monotonicMilliseconds());
                continue;
            }
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            open = false;  // readable but nothing there: hung up
            break;
        }
        if (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) open = false;
        break;
    }
    // Only held bytes wait on the time, and none arrive while the keys are taken.
    const std::uint64_t now = decoder.holding() ? monotonicMilliseconds() : 0;
    TerminalKey key;
    while (decoder.next(key, now)) {
        if (key.stop) requestStop();
        else if (passKeys) pushKey(key.text);
    }
    return open;
}

}  // namespace tarvenox

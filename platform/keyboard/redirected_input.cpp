// SPDX-License-Identifier: MIT
#include "platform/keyboard/redirected_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/keyboard/private/keyboard_state.h"
#include "platform/text/shift_jis.h"

namespace tarvenox {
namespace {

// 1: a byte read; 0: nothing waiting; -1: end of input (or an error, which
// ends the input the same way).
int readByte(int fd, std::uint8_t& byte) {
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        int ready = poll(&entry, 1, 0);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (ready == 0) return 0;
        // Takes a single byte so that whatever follows the current key stays in the descriptor;
        // nothing here could store it.
        ssize_t got = read(fd, &byte, 1);
        if (got == 1) return 1;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
        // Reached when read returns 0, the end of the input, or fails with any other error.
        return -1;
    }
}

}  // namespace

InputState readRedirectedKey(int fd, KeyText& key) {
    if (keyboardState.redirectedEnded) {
        // A held lead byte goes out first as a single key; the call after that reports the end.
        if (keyboardState.leadPending) {
            keyboardState.leadPending = false;
            key = singleKey(keyboardState.pendingLead);
            return InputState::key;
        }
        return InputState::ended;
    }
    for (;;) {
        std::uint8_t byte = 0;
        int result = readByte(fd, byte);
        if (result < 0) {
            keyboardState.redirectedEnded = true;
            // Recurses once at most: with redirectedEnded set, the branch at the top always
            // returns.
            return readRedirectedKey(fd, key);
        }
        if (result == 0) return InputState::nothingYet;
        if (keyboardState.leadPending) {
            keyboardState.leadPending = false;
            // The second byte is taken as the trail unchecked: 0x82 then 0xA0 gives
            // doubleKey(0x82, 0xA0).
            key = doubleKey(keyboardState.pendingLead, byte);
            return InputState::key;
        }
        if (isLeadByte(byte)) {
            keyboardState.leadPending = true;
            keyboardState.pendingLead = byte;
            // The trail may already be waiting, so try again at once; if not, the lead stays in
            // keyboardState for the next call.
            continue;
        }
        key = singleKey(byte);
        return InputState::key;
    }
}

// pendingLead can keep its old value, since it is read only while leadPending is set.
void resetRedirectedInput() {
    keyboardState.leadPending = false;
    keyboardState.redirectedEnded = false;
}

}  // namespace tarvenox

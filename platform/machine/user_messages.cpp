// SPDX-License-Identifier: MIT
#include "platform/machine/user_messages.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/machine/services.h"
#include "platform/machine/streams.h"

namespace tarvenox {
namespace {

struct UserMessages {
    bool covered = false;
    std::vector<std::string> coveredLines;
};

UserMessages messages;

void resetUserMessages() { messages = UserMessages{}; }

[[maybe_unused]] const bool registered = addServiceReset(&resetUserMessages);

// A job in the background whose terminal stops such writes (stty tostop)
// would be stopped by its own message: that line goes nowhere.
bool mayWrite() {
    if (!inBackgroundOf(STDERR_FILENO)) return true;
    termios modes{};
    return tcgetattr(STDERR_FILENO, &modes) == 0 && !(modes.c_lflag & TOSTOP);
}

}  // namespace

void tellUser(const std::string& line) {
    if (mayWrite()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
    if (messages.covered) messages.coveredLines.push_back(line);
}

void setTerminalCovered(bool covered) { messages.covered = covered && isatty(STDERR_FILENO); }

void repeatCoveredLines() {
    messages.covered = false;
    if (!mayWrite()) messages.coveredLines.clear();
    for (const std::string& line : messages.coveredLines) std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    messages.coveredLines.clear();
}

}  // namespace tarvenox

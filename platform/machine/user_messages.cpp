#include "platform/machine/user_messages.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/machine/services.h"

namespace tarvenox {
namespace {

struct UserMessages {
    bool covered = false;
    std::vector<std::string> coveredLines;
};

UserMessages messages;

void resetUserMessages() { messages = UserMessages{}; }

[[maybe_unused]] const bool registered = addServiceReset(&resetUserMessages);

}  // namespace

void tellUser(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    if (messages.covered) messages.coveredLines.push_back(line);
}

void setTerminalCovered(bool covered) { messages.covered = covered && isatty(STDERR_FILENO); }

void repeatCoveredLines() {
    messages.covered = false;
    for (const std::string& line : messages.coveredLines) std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    messages.coveredLines.clear();
}

}  // namespace tarvenox

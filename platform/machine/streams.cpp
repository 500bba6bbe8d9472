#include "platform/machine/streams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tarvenox {
namespace {
int inputFd = 0;
int outputFd = 1;
}  // namespace

void setProgramStreams(int input, int output) {
    inputFd = input;
    outputFd = output;
}

int programInput() { return inputFd; }
int programOutput() { return outputFd; }

bool isRedirected(int fd) {
    struct stat status;
    if (fstat(fd, &status) != 0) return false;
    return S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
}

void writeAll(int fd, const char* text, unsigned long length) {
    while (length > 0) {
        ssize_t written = write(fd, text, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text += written;
        length -= static_cast<unsigned long>(written);
    }
}

}  // namespace tarvenox

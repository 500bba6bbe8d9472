#include "platform/machine/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tarvenox {
namespace {
int inputFd = 0;
int outputFd = 1;
bool inputClosed = false;
bool outputClosed = false;

bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }
}  // namespace

void setProgramStreams(int input, int output) {
    inputFd = input;
    outputFd = output;
    inputClosed = false;
    outputClosed = false;
}

void guardStandardStreams() {
    bool closed[3];
    for (int fd = 0; fd < 3; ++fd) closed[fd] = !isOpen(fd);
    for (int fd = 0; fd < 3; ++fd) {
        if (!closed[fd]) continue;
        int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    inputClosed = closed[0];
    outputClosed = closed[1];
}

bool inputRedirected() { return inputClosed || isRedirected(inputFd); }
bool outputRedirected() { return outputClosed || isRedirected(outputFd); }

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

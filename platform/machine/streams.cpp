// SPDX-License-Identifier: MIT
#include "platform/machine/streams.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/machine/private/machine_state.h"
#include "platform/machine/signal_flag.h"

namespace tarvenox {
namespace {
bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

// Raised by writeAll, which a signal handler may call too.
SignalFlag outputError = 0;
bool outputErrorReported = false;

// A closed pipe, or a terminal that went away (a hang-up), leaves nobody
// to tell; any other failure is the user's to know.
bool failed(int fd) {
    const int error = errno;
    struct stat status;
    const bool goneTerminal = error == EIO && fstat(fd, &status) == 0 && S_ISCHR(status.st_mode);
    if (fd == machineState.outputFd && error != EPIPE && !goneTerminal && outputError == 0) outputError = error;
    errno = error;
    return false;
}
}  // namespace

void setProgramStreams(int input, int output) {
    outputError = 0;
    outputErrorReported = false;
    machineState.inputFd = input;
    machineState.outputFd = output;
    machineState.inputClosed = false;
    machineState.outputClosed = false;
}

void guardStandardStreams() {
    bool closed[3];
    for (int fd = 0; fd < 3; ++fd) closed[fd] = !isOpen(fd);
    for (int fd = 0; fd < 3; ++fd) {
        if (!closed[fd]) continue;
        // open takes the lowest free number, so going upwards it normally returns fd itself: with
        // 0 and 2 closed, first 0, then 2.
        int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    // Remembered because /dev/null is a character device, which isRedirected alone would report as
    // not redirected.
    machineState.inputClosed = closed[0];
    machineState.outputClosed = closed[1];
}

bool inputRedirected() { return machineState.inputClosed || isRedirected(machineState.inputFd); }
bool outputRedirected() { return machineState.outputClosed || isRedirected(machineState.outputFd); }

int programInput() { return machineState.inputFd; }
int programOutput() { return machineState.outputFd; }

bool isRedirected(int fd) {
    struct stat status;
    if (fstat(fd, &status) != 0) return false;
    return S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
}

bool inBackgroundOf(int fd) {
    // A terminal without a foreground group (or a host that only pretends
    // to have terminals, the page's) is nobody else's either.
    const pid_t group = tcgetpgrp(fd);
    return group > 0 && group != getpgrp();
}

StreamFacts programStreamFacts() {
    StreamFacts facts;
    facts.terminalsOnBoth = isatty(machineState.inputFd) && isatty(machineState.outputFd);
    facts.inBackground = inBackgroundOf(machineState.inputFd) || inBackgroundOf(machineState.outputFd);
    return facts;
}

void noteStopSignal() { stopSignalled = 1; }

bool writeAll(int fd, const char* text, unsigned long length) {
    while (length > 0) {
        // Waiting in poll rather than in write: poll is never restarted
        // after a signal, so a stop signal is noticed while the pipe is full.
        pollfd entry{fd, POLLOUT, 0};
        const int ready = poll(&entry, 1, stopSignalled ? 1000 : -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return failed(fd);
        }
        if (ready == 0) {  // stopped, and nobody reads
            errno = ETIMEDOUT;
            return failed(fd);
        }
        ssize_t written = write(fd, text, length);
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return failed(fd);
        }
        text += written;
        length -= static_cast<unsigned long>(written);
    }
    return true;
}

int programOutputError() { return outputError; }

void reportOutputError() {
    if (outputError == 0 || outputErrorReported) return;
    outputErrorReported = true;
    std::fprintf(stderr, "tarvenox: cannot write to standard output: %s\n", std::strerror(outputError));
}

}  // namespace tarvenox

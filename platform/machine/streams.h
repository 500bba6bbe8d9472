// SPDX-License-Identifier: MIT
#pragma once
// The program's standard input and output as descriptors. Start-up keeps
// 0 and 1; in-process tests hand in a pipe or a pseudo-terminal instead.
namespace tarvenox {

void setProgramStreams(int inputFd, int outputFd);
int programInput();
int programOutput();

// Redirected: a regular file, a FIFO (a pipe) or a socket. A terminal or
// another character device such as /dev/null is not.
bool isRedirected(int fd);

// Start-up: a standard descriptor (0, 1, 2) that was closed gets /dev/null,
// so no file the program opens later can take its number. A closed input
// counts as an empty redirected input, a closed output as redirected.
void guardStandardStreams();
bool inputRedirected();
bool outputRedirected();

// True when fd is a terminal whose foreground process group is another's
// (this job was sent to the background): the terminal's screen and modes are
// the shell's then, so nothing is written to it or set on it. False for
// anything that is not a terminal. Async-signal-safe.
bool inBackgroundOf(int fd);

// What the program's standard input and output are, for the choice of
// presenter: learned here, in one place.
struct StreamFacts {
    bool terminalsOnBoth = false;  // standard input and output are terminals
    bool inBackground = false;     // either is a terminal of which this job is in the background
};
// The program's streams as they are now. Never waits.
StreamFacts programStreamFacts();

// Writes all of text, retrying after EINTR and waiting while the descriptor
// is full; gives up on any other error (a closed pipe must not end the
// program). Once a stop signal has come, output that nobody takes within a
// second is dropped (errno ETIMEDOUT), so a reader that stopped reading
// cannot keep the program from ending. True when all was written. A failed
// write to the program's standard output is kept for reportOutputError.
// Async-signal-safe.
bool writeAll(int fd, const char* text, unsigned long length);

// Async-signal-safe: called by the stop signals' handler.
void noteStopSignal();

// The first error of a write to the program's standard output (errno; 0:
// none). A closed pipe is no error (nobody wanted the output), nor is a
// terminal that went away.
int programOutputError();
// One line on standard error naming that error, once; nothing when there was
// none. The last of the end steps.
void reportOutputError();

}  // namespace tarvenox

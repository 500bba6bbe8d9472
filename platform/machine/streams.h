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

// Writes all of text, retrying after EINTR; gives up quietly on any other
// error (a closed pipe must not end the program).
void writeAll(int fd, const char* text, unsigned long length);

}  // namespace tarvenox

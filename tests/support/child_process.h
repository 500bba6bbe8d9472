// SPDX-License-Identifier: MIT
#pragma once
// The one way the tests and the benchmarks start the real program as a
// child: standard input and output are pipes, a file, closed, discarded or a
// pseudo-terminal, standard error always a pipe; the environment is the
// caller's own without anything that would choose a presenter, arithmetic
// mode or capture folder (or, for a benchmark, all of it), plus what the
// caller adds. A benchmark may place the child on processors of its own
// and fix its address layout.
#include <fcntl.h>
#include <pty.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sched.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2e {

// The program the children run: the tests' is the build's own
// (TARVENOX_BINARY at compile time); a benchmark's is TARVENOX_BINARY in
// the environment (another build, to compare in one sitting) or tarvenox
// beside the bench folder.
inline std::string programPath() {
#ifdef TARVENOX_BINARY
    return TARVENOX_BINARY;
#else
    if (const char* setting = std::getenv("TARVENOX_BINARY")) return setting;
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tarvenox").string();
#endif
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvenox-e2e-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    bool has(const std::string& name) const { return std::filesystem::exists(file(name)); }

private:
    std::string path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Child {
    pid_t pid = -1;
    int input = -1;   // write end of the child's standard input
    int output = -1;  // read end of its standard output
    int errors = -1;  // read end of its standard error
};

inline bool dropped(const char* entry) {
    static const char* const names[] = {"TARVENOX_", "NO87=", "DISPLAY=", "WAYLAND_DISPLAY="};
    for (const char* name : names)
        if (std::strncmp(entry, name, std::strlen(name)) == 0) return true;
    return false;
}

// file: standard input read from SpawnOptions::inputFile; discard: output
// to /dev/null.
enum class Stream { pipe, closed, terminal, file, discard };

struct Spawned {
    pid_t pid = -1;
    int input = -1;     // write end of a piped standard input
    int output = -1;    // read end of a piped standard output
    int errors = -1;    // read end of standard error
    int terminal = -1;  // master side when the program runs on a pseudo-terminal
    int slave = -1;     // a handle of the test's own on that terminal (its settings)
};

struct SpawnOptions {
    std::vector<std::string> environment;
    std::vector<std::string> arguments;
    Stream input = Stream::pipe;
    Stream output = Stream::pipe;  // terminal only together with input terminal
    std::string inputFile;         // with input file
    std::string program;           // empty: programPath()
    // The caller's whole environment, each NAME=value of environment
    // replacing NAME (a benchmark's runs keep DISPLAY and the like).
    bool wholeEnvironment = false;
    std::vector<int> cpus;  // the processors the child starts on; empty: the caller's
    // Without address randomisation: the same binary can run its loops some
    // 20 % apart from one process to the next, by where its stack and
    // libraries happened to land.
    bool fixedLayout = false;
    std::string outputFile;        // with output file: written, not truncated (/dev/full)
};

inline SpawnOptions options(std::vector<std::string> environment, std::vector<std::string> arguments = {}) {
    SpawnOptions made;
    made.environment = std::move(environment);
    made.arguments = std::move(arguments);
    return made;
}

// The test's environment without what would choose for the program (unless
// whole), and without a variable the test gives itself (the program reads
// the first).
inline std::vector<std::string> environmentFor(const std::vector<std::string>& extra, bool whole = false) {
    std::vector<std::string> all;
    const auto given = [&](const char* entry) {
        for (const std::string& mine : extra) {
            const std::size_t name = mine.find('=');
            if (name != std::string::npos && std::strncmp(entry, mine.c_str(), name + 1) == 0) return true;
        }
        return false;
    };
    for (char** e = environ; *e; ++e)
        if ((whole || !dropped(*e)) && !given(*e)) all.emplace_back(*e);
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

inline Spawned spawn(const SpawnOptions& options) {
    Spawned child;
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    if (pipe2(err, O_CLOEXEC) != 0) return child;
    if (options.input == Stream::pipe && pipe2(in, O_CLOEXEC) != 0) return child;
    if (options.output == Stream::pipe && pipe2(out, O_CLOEXEC) != 0) return child;
    if (options.input == Stream::terminal) {
        termios settings{};
        cfmakeraw(&settings);
        settings.c_lflag |= ECHO | ICANON | ISIG;
        settings.c_iflag |= ICRNL;
        settings.c_oflag |= OPOST | ONLCR;
        winsize size{25, 80, 0, 0};
        if (openpty(&child.terminal, &child.slave, nullptr, &settings, &size) != 0) return child;
        fcntl(child.terminal, F_SETFD, FD_CLOEXEC);
        fcntl(child.slave, F_SETFD, FD_CLOEXEC);
    }

    std::vector<std::string> envStrings = environmentFor(options.environment, options.wholeEnvironment);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{options.program.empty() ? programPath() : options.program};
    argStrings.insert(argStrings.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    child.pid = fork();
    if (child.pid == 0) {
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);  // a crash test leaves no core file behind
        if (options.input == Stream::terminal) {
            setsid();
            ioctl(child.slave, TIOCSCTTY, 0);
            dup2(child.slave, 0);
            if (options.output == Stream::terminal) dup2(child.slave, 1);
        }
        if (options.input == Stream::pipe) dup2(in[0], 0);
        if (options.input == Stream::closed) close(0);
        if (options.input == Stream::file) {
            const int fd = open(options.inputFile.c_str(), O_RDONLY);
            dup2(fd, 0);
        }
        if (options.output == Stream::pipe) dup2(out[1], 1);
        if (options.output == Stream::closed) close(1);
        if (options.output == Stream::discard) {
            const int sink = open("/dev/null", O_WRONLY);
            dup2(sink, 1);
        }
        if (options.output == Stream::file) {
            const int fd = open(options.outputFile.c_str(), O_WRONLY);
            dup2(fd, 1);
        }
        dup2(err[1], 2);
        if (!options.cpus.empty()) {
            cpu_set_t wanted;
            CPU_ZERO(&wanted);
            for (int cpu : options.cpus) CPU_SET(cpu, &wanted);
            sched_setaffinity(0, sizeof wanted, &wanted);
        }
        if (options.fixedLayout) personality(static_cast<unsigned long>(personality(0xffffffff)) | ADDR_NO_RANDOMIZE);
        signal(SIGPIPE, SIG_DFL);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(err[1]);
    child.errors = err[0];
    if (in[0] >= 0) close(in[0]);
    child.input = in[1];
    if (out[1] >= 0) close(out[1]);
    child.output = out[0];
    return child;
}

// Writes as much as the program takes. A program that has already ended
// (--help, an option refused) closes its pipe: the write then fails with
// EPIPE, and the SIGPIPE it raises is held back and taken here, so that it
// cannot end the test process.
inline void send(Spawned& child, const std::string& bytes) {
    const int fd = child.input >= 0 ? child.input : child.terminal;
    sigset_t brokenPipe;
    sigset_t before;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &before);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EPIPE) {
                const timespec now{};
                while (sigtimedwait(&brokenPipe, nullptr, &now) == SIGPIPE) {
                }
            }
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

inline void closeInput(Spawned& child) {
    if (child.input >= 0) close(child.input);
    child.input = -1;
}

struct Ended {
    bool inTime = false;  // false: killed after the limit
    int exitCode = -1;    // -1 when the program did not exit normally
    int signal = 0;
    std::string output;  // standard output, or everything the terminal showed
    std::string errors;
    bool terminalRestored = false;  // echo, line editing and signals back on
};

// Collects standard output, standard error and the terminal until the
// program has ended (at most limit; then it is killed), then reaps it. A
// piped input stays open until then: close it first (closeInput) when the
// end of the input is to end the program.
inline Ended finish(Spawned& child, std::chrono::seconds limit = std::chrono::seconds(60)) {
    Ended end;
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    bool exited = false;
    std::vector<pollfd> watch;
    std::vector<std::string*> sinks;
    auto watchFd = [&](int fd, std::string* sink) {
        if (fd < 0) return;
        watch.push_back({fd, POLLIN, 0});
        sinks.push_back(sink);
    };
    watchFd(child.output, &end.output);
    watchFd(child.errors, &end.errors);
    watchFd(child.terminal, &end.output);
    // The process itself, readable once it has ended: the end is seen at
    // once, not at the next poll (a benchmark times it).
    const int ending = static_cast<int>(syscall(SYS_pidfd_open, child.pid, 0));
    watchFd(ending, nullptr);
    // The test's own terminal handle keeps the master open after the program
    // has gone, so the end is seen by waitpid, not by the master.
    for (;;) {
        if (!exited) exited = waitpid(child.pid, &status, WNOHANG) == child.pid;
        const bool late = std::chrono::steady_clock::now() > until;
        if (late && !exited) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
            exited = true;
            end.inTime = false;
            break;
        }
        int ready = poll(watch.data(), watch.size(), exited ? 0 : 10);
        if (ready < 0 && errno == EINTR) continue;
        bool open = false;
        for (std::size_t i = 0; i < watch.size(); ++i) {
            if (watch[i].fd < 0) continue;
            if (watch[i].fd == ending) {
                if (watch[i].revents != 0) watch[i].fd = -1;
                continue;
            }
            if (watch[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[4096];
                ssize_t n = read(watch[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                    open = true;
                    continue;
                }
                if (n < 0 && errno == EINTR) {
                    open = true;
                    continue;
                }
                watch[i].fd = -1;  // end of this stream (EIO on a master with no slave left)
                continue;
            }
            if (watch[i].fd == child.terminal) continue;  // never ends while the test holds the slave
            open = true;
        }
        if (exited && (ready == 0 || !open)) {
            end.inTime = true;
            break;
        }
    }
    if (ending >= 0) close(ending);
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    if (child.slave >= 0) {
        termios settings{};
        tcgetattr(child.slave, &settings);
        end.terminalRestored =
            (settings.c_lflag & ECHO) && (settings.c_lflag & ICANON) && (settings.c_lflag & ISIG);
    }
    closeInput(child);
    for (int* fd : {&child.output, &child.errors, &child.terminal, &child.slave})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    return end;
}

// Raw mode goes on at the first key poll; keys typed before it would meet
// the line-editing terminal.
inline bool waitForRawMode(const Spawned& child, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        termios settings{};
        if (tcgetattr(child.slave, &settings) == 0 && !(settings.c_lflag & ECHO)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// One line on standard error: text, then exactly one line end.
inline bool oneLine(const std::string& errors) {
    return !errors.empty() && errors.find('\n') == errors.size() - 1;
}

// The program with piped standard input and output, or standard input from
// inputFile ("" closes it).
inline Spawned start(const std::vector<std::string>& environment, const std::vector<std::string>& arguments = {},
                     const char* inputFile = nullptr) {
    SpawnOptions made = options(environment, arguments);
    if (inputFile) {
        made.input = *inputFile ? Stream::file : Stream::closed;
        made.inputFile = inputFile;
    }
    return spawn(made);
}

// The whole run with the given input, closed after it.
inline Ended run(const std::vector<std::string>& environment, const std::string& input,
                 const std::vector<std::string>& arguments = {}) {
    Spawned child = start(environment, arguments);
    send(child, input);
    closeInput(child);
    return finish(child);
}

// Waits (generously: the machine may be busy) until a file appears.
inline bool waitForFile(const std::string& path, std::chrono::seconds limit = std::chrono::seconds(60)) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace e2e

#pragma once
// Runs the real program as a child: standard input and output are pipes, the
// environment is the test's own without anything that would choose a
// presenter, arithmetic mode or capture folder, plus what the test adds.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// inputFile: standard input from that file instead of a pipe; "" closes it.
inline Child start(const std::vector<std::string>& environment, const std::vector<std::string>& arguments = {},
                   const char* inputFile = nullptr) {
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return {};
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e)
        if (!dropped(*e)) envStrings.emplace_back(*e);
    for (const std::string& e : environment) envStrings.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{TARVENOX_BINARY};
    for (const std::string& a : arguments) argStrings.push_back(a);
    std::vector<char*> argv;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        if (inputFile && *inputFile) {
            int fd = open(inputFile, O_RDONLY);
            dup2(fd, in[0]);
        }
        dup2(in[0], 0);
        if (inputFile && !*inputFile) close(0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        signal(SIGPIPE, SIG_DFL);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    return Child{pid, in[1], out[0], err[0]};
}

inline void send(Child& child, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(child.input, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

inline void closeInput(Child& child) {
    if (child.input >= 0) close(child.input);
    child.input = -1;
}

struct Finished {
    int exitCode = -1;  // -1 when the child did not exit normally
    int signal = 0;
    std::string output;
    std::string errors;
};

// Reads both output pipes to their end, then reaps the child.
inline Finished finish(Child& child) {
    Finished result;
    pollfd watch[2] = {{child.output, POLLIN, 0}, {child.errors, POLLIN, 0}};
    std::string* sinks[2] = {&result.output, &result.errors};
    int open = 2;
    while (open > 0) {
        if (poll(watch, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (watch[i].fd < 0 || !(watch[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            ssize_t n = read(watch[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(watch[i].fd);
                watch[i].fd = -1;
                --open;
            }
        }
    }
    closeInput(child);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

// The whole run with the given input, closed after it.
inline Finished run(const std::vector<std::string>& environment, const std::string& input,
                    const std::vector<std::string>& arguments = {}) {
    Child child = start(environment, arguments);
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

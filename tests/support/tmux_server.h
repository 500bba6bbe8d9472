// SPDX-License-Identifier: MIT
#pragma once
// A tmux server of a test's own, its socket and configuration in the test's
// folder, so a server still going down never meets the next one: the
// commands that drive a pane and read it back.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

// A shell command's standard output; waits for it to end.
inline std::string shellOutput(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
    return output;
}

inline bool haveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

class TmuxServer {
public:
    // folder must exist; extraConfiguration: more lines for tmux.conf.
    explicit TmuxServer(std::filesystem::path folder, const std::string& extraConfiguration = "")
        : folder_(std::move(folder)) {
        std::ofstream(folder_ / "tmux.conf")
            << "set -g status off\nset -g default-terminal tmux-256color\n" << extraConfiguration;
    }
    ~TmuxServer() { stop(); }
    TmuxServer(const TmuxServer&) = delete;
    TmuxServer& operator=(const TmuxServer&) = delete;

    // The tmux command line with these arguments, for this server.
    std::string command(const std::string& arguments) const {
        return "tmux -u -S '" + (folder_ / socket_).string() + "' -f '" + (folder_ / "tmux.conf").string() + "' " +
               arguments;
    }
    // Runs it and gives its output.
    std::string run(const std::string& arguments) const { return shellOutput(command(arguments)); }

    // A session "pane" of columns x rows running shellCommand, without a
    // display to open a window on. False when tmux would not start it.
    bool startPane(int columns, int rows, const std::string& shellCommand) const {
        const std::string start = command("new-session -d -s pane -x " + std::to_string(columns) + " -y " +
                                          std::to_string(rows) + " 'env -u DISPLAY -u WAYLAND_DISPLAY " +
                                          shellCommand + "'");
        return std::system(start.c_str()) == 0;
    }

    // The pane's lines as it shows them.
    std::vector<std::string> capture() const {
        std::vector<std::string> lines;
        std::istringstream in(run("capture-pane -p -t pane"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    void sendKeys(const std::string& names) const { run("send-keys -t pane " + names); }

    // The server gone; the next pane starts a fresh one on a new socket.
    void stop() {
        run("kill-server 2>/dev/null");
    }
    void restart() {
        stop();
        socket_ = "tmux-" + std::to_string(++servers_) + ".socket";
    }

private:
    std::filesystem::path folder_;
    std::string socket_ = "tmux.socket";
    int servers_ = 0;
};

}  // namespace e2e

// SPDX-License-Identifier: MIT
// The README and the manual against the program: the manual renders without
// a warning, and both name every option and variable the usage names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads the documents as plain text and runs the program and man through a shell, then compares
// what comes back. A file that cannot be opened gives an empty string, so the searches for names
// in it fail instead of the read.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string commandOutput(const std::string& command) {
    std::string out;
    // If the shell cannot be started the result is empty, the same as for a command that prints
    // nothing.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

const std::string manual = std::string(TARVENOX_SOURCE_DIR) + "/docs/tarvenox.1";

TEST(DocsManual, RendersWithoutWarnings) {
    if (std::system("command -v man >/dev/null 2>&1") != 0) GTEST_SKIP() << "man is not installed";
    // The order of the redirections matters: the warnings go to the pipe first, and only then is
    // the page itself discarded.
    EXPECT_EQ(commandOutput("MANWIDTH=80 man --warnings -E UTF-8 -l '" + manual + "' 2>&1 >/dev/null"), "");
}

TEST(DocsManual, ReadmeAndManualNameWhatTheUsageNames) {
    const std::string usage = commandOutput(std::string("'") + TARVENOX_BINARY + "' --help");
    const std::string readme = readFile(std::string(TARVENOX_SOURCE_DIR) + "/README.md");
    // roff writes a hyphen of an option as \-.
    std::string page = readFile(manual);
    // Only the backslash is erased, so "\-\-help" becomes "--help"; each round removes one, which
    // ends the loop.
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);
    for (const char* named : {"/L", "/8", "--help", "--version", "NO87", "TARVENOX_DISPLAY", "TARVENOX_SCALE",
                              "TARVENOX_CAPTURE", "TARVENOX_REPORT", "TARVENOX_PACE", "NO_COLOR", "Return", "Escape", "Alt+Enter",
                              "PrintScreen", "Ctrl+Break"}) {
        SCOPED_TRACE(named);
        EXPECT_NE(usage.find(named), std::string::npos);
        EXPECT_NE(readme.find(named), std::string::npos);
        EXPECT_NE(page.find(named), std::string::npos);
    }
}

}  // namespace

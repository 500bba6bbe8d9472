// SPDX-License-Identifier: MIT
// Bad input from outside, each with a defined outcome: odd command lines,
// odd NO87 values, odd standard input, lost standard output, unusable
// capture folders and scale settings. Never a crash or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <random>

#include "support/capture_reader.h"
#include "support/child_process.h"

namespace {

using e2e::Ended;
using e2e::SpawnOptions;
using e2e::Stream;
using e2e::options;

// Starts the built program as a child process with one odd thing in its surroundings and checks
// how it ends: in time, by its own exit and not a signal, with the expected exit code, output and
// error text. A case sets up environment, arguments and streams, sends keys, closes the input and
// collects the outcome. How far a run got is read from its numbered captures, where 0001 is the
// main screen and higher numbers are later screens. Captures go to temporary folders, so that the
// numbers of one run cannot be taken for another's. Runs that need an action between start and end
// are driven step by step instead of through runWith.
const std::string headless = "TARVENOX_DISPLAY=none";

// The input is closed before the wait because its end also ends the program: keys without an
// Escape would otherwise leave it waiting for more. A failed start returns an empty outcome, as
// there is no process to wait for.
Ended runWith(const SpawnOptions& setup, const std::string& keys) {
    e2e::Spawned child = e2e::spawn(setup);
    if (child.pid < 0) return {};
    e2e::send(child, keys);
    e2e::closeInput(child);
    return e2e::finish(child);
}

// The first capture (the main screen, when its key loop began to wait).
struct MainScreen {
    std::string json, png;
};

// Escape ends the run at the main screen, so capture 0001 is the one wanted. Both files are read
// into strings while the temporary folder still exists, and the result does not depend on it
// afterwards.
MainScreen mainScreenWith(const std::vector<std::string>& arguments, Ended* ended = nullptr) {
    e2e::TempFolder captures;
    Ended end = runWith(options({headless, "TARVENOX_CAPTURE=" + captures.path()}, arguments), "\x1b");
    if (ended) *ended = end;
    return {e2e::readFile(captures.file("0001.json")), e2e::readFile(captures.file("0001.png"))};
}

// The main screen of each plain choice, made once.
const MainScreen& referenceScreen(const std::string& option) {
    // Kept for the whole test process, so each plain option costs one run of the program. Entries
    // of a std::map stay in place when others are added, which keeps the returned references
    // valid.
    static std::map<std::string, MainScreen> made;
    auto found = made.find(option);
    if (found == made.end())
        found = made.emplace(option, mainScreenWith(option.empty() ? std::vector<std::string>{}
                                                                   : std::vector<std::string>{option}))
                    .first;
    return found->second;
}

TEST(ReliabilityCommandLine, OnlyTheStoredTailDecidesAndTheMainScreenIsDrawn) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        const char* sameAs;  // the plain option whose main screen results
    };
    // Longer than the 126 bytes that count, so whatever follows it in the arguments is beyond the
    // cut.
    const std::string longRun(300, 'x');
    // The byte positions count one blank ahead of the first argument. So 123 blanks and "/8" fill
    // bytes 2 to 126 and the option is whole, while with 124 blanks the slash is byte 126 and the
    // 8 is lost. In the same way "/L" and 122 letters put the lead byte at 126 and its trail at
    // 127. Only blanks may come before an option: a tab, a control byte or a lead byte there gives
    // the plain main screen, whereas bytes after the option change nothing.
    const std::vector<Case> cases = {
        {"long surplus after /L", {"/L" + longRun}, "/L"},
        {"100 KB after /8", {"/8" + std::string(100000, 'a')}, "/8"},
        {"/8 ending at byte 126", {std::string(123, ' ') + "/8"}, "/8"},
        {"/8 cut after its slash at byte 126", {std::string(124, ' ') + "/8"}, ""},
        {"second option beyond byte 126", {"/L", longRun, "/8"}, "/L"},
        {"thousands of arguments", std::vector<std::string>(5000, "/8"), "/8"},
        {"carriage return ends the tail", {"/L\r/8"}, "/L"},
        {"tab before the option", {"\t/L"}, ""},
        {"control bytes before the option", {"\x01\x02\x1b[31m/8"}, ""},
        {"control bytes after the option", {"/8\x07\x1b[2J\x7f"}, "/8"},
        {"invalid UTF-8 after the option", {"/l\xc3\x28\xff\xfe"}, "/L"},
        {"invalid UTF-8 before the option", {"\xc3/8"}, ""},
        {"lead byte swallowing the slash", {"\x81/8"}, ""},
        {"lone lead byte as an argument", {"\x9f", "/8"}, ""},
        {"lead byte whose trail falls beyond byte 126", {"/L" + std::string(122, 'x') + "\x81\x40"}, "/L"},
        {"lead byte at the very end", {"/8\xe0"}, "/8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ended end;
        MainScreen screen = mainScreenWith(c.arguments, &end);
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(end.output, "");
        EXPECT_EQ(end.errors, "");  // the options never give a message
        const std::string sameAs = c.sameAs;  // a named string: no temporary behind the reference
        const MainScreen& expected = referenceScreen(sameAs);
        // Without this check two runs that both left no capture would compare as equal and pass.
        ASSERT_FALSE(expected.json.empty());
        EXPECT_EQ(screen.json, expected.json);
        // Compared inside EXPECT_TRUE so that a difference does not print two binary pictures.
        EXPECT_TRUE(screen.png == expected.png) << "the main screen's picture differs";
    }
}

// The unit the run used, from the result report.
std::string reportedMode(const e2e::TempFolder& folder) {
    const std::string report = e2e::readFile(folder.file("report.json"));
    // The searched text is 8 characters long, so the value starts at at + 8 and runs to the next
    // quote. Found at 10, the value x87 fills 18 to 20, the quote is at 21, and 21 - 10 - 8 gives
    // its length of 3. A report without the key gives a text that matches neither mode.
    const std::size_t at = report.find("\"mode\":\"");
    if (at == std::string::npos) return "no report";
    return report.substr(at + 8, report.find('"', at + 8) - at - 8);
}

TEST(ReliabilityNo87, ValueIsEchoedAsGivenAndOnlyNo87EqualsIsTheSwitch) {
    // The entry is the whole environment string, not just a value, so that rows can also spoil the
    // name or leave out the equals sign.
    struct Case {
        const char* what;
        std::string entry;
        std::string echo;
        const char* mode;
    };
    const std::string big(100 * 1024, 'v');
    // The echo is the value's bytes, unfiltered, and a carriage return and line feed; the single
    // blank after the equals sign in the second row is not echoed. An empty value still switches
    // to software but prints nothing, not even the line end. The last four rows are not the
    // switch, so they print nothing and the mode stays x87.
    const std::vector<Case> cases = {
        {"control bytes", "NO87=\x01\x1b[2J\x07\t\x7f end", "\x01\x1b[2J\x07\t\x7f end\r\n", "software"},
        {"a carriage return and line feed inside", "NO87= a\r\nb", "a\r\nb\r\n", "software"},
        {"100 KB", "NO87=" + big, big + "\r\n", "software"},
        {"Shift-JIS and invalid UTF-8", "NO87=\x82\xa0\xff\x81", "\x82\xa0\xff\x81\r\n", "software"},
        {"empty", "NO87=", "", "software"},
        {"no equals sign", "NO87", "", "x87"},
        {"lower case", "no87=x", "", "x87"},
        {"longer name", "NO87X=x", "", "x87"},
        {"blank before the name", " NO87=x", "", "x87"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::TempFolder folder;
        // Return runs the tests, which the report needs, and Escape then ends the program.
        Ended end = runWith(options({headless, c.entry, "TARVENOX_REPORT=" + folder.file("report.json")}), "\r\x1b");
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.exitCode, 0);
        // On a mismatch only the size is printed, as the echo can be 100 KB of control bytes.
        EXPECT_TRUE(end.output == c.echo) << "echo of " << end.output.size() << " bytes";
        EXPECT_EQ(end.errors, "");
        EXPECT_EQ(reportedMode(folder), c.mode);
    }
}

TEST(ReliabilityNo87, LostStandardOutputDoesNotStopTheRun) {
    const std::string big = "NO87=" + std::string(120 * 1024, 'w');  // more than a pipe holds, less than one string may be
    // The short value fits into a pipe in one go. The long one, 122,880 letters, is more than the
    // 65,536 bytes a Linux pipe holds by default and stays under the 131,072 bytes that Linux
    // allows one environment string with 4 KB pages.
    for (const std::string& no87 : {std::string("NO87=echo"), big}) {
        SCOPED_TRACE(no87.size());
        {
            SCOPED_TRACE("standard output closed");
            e2e::TempFolder folder;
            SpawnOptions setup = options({headless, no87, "TARVENOX_CAPTURE=" + folder.path()});
            setup.output = Stream::closed;
            Ended end = runWith(setup, "\r\x1b");
            EXPECT_TRUE(end.inTime);
            EXPECT_EQ(end.signal, 0);
            EXPECT_EQ(end.exitCode, 0);
            EXPECT_TRUE(folder.has("0002.json")) << "the run did not go on to the result screen";
        }
        {
            SCOPED_TRACE("broken pipe");
            e2e::TempFolder folder;
            // Not runWith, because the reading end has to be closed before the keys are sent.
            e2e::Spawned child = e2e::spawn(options({headless, no87, "TARVENOX_CAPTURE=" + folder.path()}));
            close(child.output);  // nobody reads: every write meets a broken pipe
            // After the close the number may be given to another descriptor, so it is not kept.
            child.output = -1;
            e2e::send(child, "\r\x1b");
            e2e::closeInput(child);
            Ended end = e2e::finish(child);
            EXPECT_TRUE(end.inTime);
            // A write to a broken pipe raises SIGPIPE, which by default kills the process. No
            // signal here means the program outlives it.
            EXPECT_EQ(end.signal, 0) << "killed by a signal";
            EXPECT_EQ(end.exitCode, 0);
            EXPECT_TRUE(folder.has("0002.json"));
        }
    }
}

// Standard output on a full disk: the lost output is one line on standard
// error at the end; --help and --version fail with exit 1, as GNU programs
// do. A closed pipe is no error: nobody wanted the output.
TEST(ReliabilityOutput, AWriteErrorOnStandardOutputIsOneLineAtTheEnd) {
    struct Case {
        const char* what;
        std::vector<std::string> environment, arguments;
        bool brokenPipe;
        bool signalled;  // ended by SIGTERM once the main screen waits ("*Break*" goes out)
        int exitCode;
        bool line;
    };
    // The exit code and the message are separate matters. A full disk gives the line in every row
    // that writes, but only --help and --version turn it into exit 1. Into a closed pipe --help
    // still gives 1, without a line. The last row also has the full disk as its output but writes
    // nothing, so there is no error to tell.
    const std::vector<Case> cases = {
        {"the NO87 echo", {headless, "NO87=echo"}, {}, false, false, 0, true},
        {"the break's line", {headless}, {}, false, true, 0, true},
        {"--help", {}, {"--help"}, false, false, 1, true},
        {"--version", {}, {"--version"}, false, false, 1, true},
        {"--help into a closed pipe", {}, {"--help"}, true, false, 1, false},
        {"the NO87 echo into a closed pipe", {headless, "NO87=echo"}, {}, true, false, 0, false},
        {"nothing written", {headless}, {}, false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::TempFolder captures;
        std::vector<std::string> environment = c.environment;
        environment.push_back("TARVENOX_CAPTURE=" + captures.path());
        SpawnOptions setup = options(environment, c.arguments);
        if (!c.brokenPipe) {
            // Opening /dev/full works and every write to it fails with ENOSPC, which makes a full
            // disk without filling one.
            setup.output = Stream::file;
            setup.outputFile = "/dev/full";
        }
        e2e::Spawned child = e2e::spawn(setup);
        if (c.brokenPipe) {
            close(child.output);
            child.output = -1;
        }
        if (c.signalled) {
            // The first capture shows that the program is waiting for keys, so the signal does not
            // hit it while it is still starting. The input stays open, so that neither a key nor
            // the end of the input can end the run first.
            ASSERT_TRUE(e2e::waitForFile(captures.file("0001.json")));
            kill(child.pid, SIGTERM);
        } else {
            e2e::send(child, "\x1b");
            e2e::closeInput(child);
        }
        Ended end = e2e::finish(child);
        EXPECT_TRUE(end.inTime);
        // This holds for the SIGTERM row as well: the program has to catch the signal and leave by
        // its own exit.
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.exitCode, c.exitCode);
        if (c.line) {
            EXPECT_TRUE(e2e::oneLine(end.errors)) << end.errors;
            EXPECT_NE(end.errors.find("standard output"), std::string::npos) << end.errors;
            // The reason is compared with the C library's own text for ENOSPC, not with a wording
            // fixed here.
            EXPECT_NE(end.errors.find(std::strerror(ENOSPC)), std::string::npos) << end.errors;
        } else {
            EXPECT_EQ(end.errors, "");
        }
    }
}

// Descriptors used up (ulimit -n): without the wake-up pipe a wait could
// miss its wake-up for good, so the program says so and ends at once.
TEST(ReliabilityStart, NoWakeUpPipeIsOneLineAndExit1) {
    e2e::TempFolder place;
    {
        // The inner block closes the stream, so the Escape is in the file before the child opens
        // it.
        std::ofstream keys(place.file("keys"));
        keys << "\x1b";
    }
    // Forked by hand because the descriptor limit has to be set between fork and execve, in the
    // child alone.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(open(place.file("keys").c_str(), O_RDONLY), 0);
        dup2(open(place.file("out").c_str(), O_WRONLY | O_CREAT, 0644), 1);
        dup2(open(place.file("err").c_str(), O_WRONLY | O_CREAT, 0644), 2);
        // 0, 1 and 2, and room for one more: enough to load the libraries
        // one at a time, not for a pipe.
        for (int fd = 3; fd < 1024; ++fd) close(fd);
        // The limit is one more than the highest number allowed, so 4 permits 0 to 3. Only 3 is
        // free and a pipe needs two. It is set after the files are opened and stays in force
        // across execve.
        const rlimit four{4, 4};
        setrlimit(RLIMIT_NOFILE, &four);
        char display[] = "TARVENOX_DISPLAY=none";
        // The child gets this one entry and nothing of the test's own environment, so no other
        // setting can play a part.
        char* environment[] = {display, nullptr};
        char* arguments[] = {const_cast<char*>(TARVENOX_BINARY), nullptr};
        execve(arguments[0], arguments, environment);
        // Reached only when execve fails. _exit skips the exit handlers and output buffers copied
        // from the test process, and 127 cannot be mistaken for the expected 1.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit code has a meaning only after a normal exit, so this is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string errors = e2e::readFile(place.file("err"));
    EXPECT_TRUE(e2e::oneLine(errors)) << errors;
    EXPECT_NE(errors.find("wake-up pipe"), std::string::npos) << errors;
    EXPECT_EQ(e2e::readFile(place.file("out")), "");
}

TEST(ReliabilityInput, RandomBytesEndAtTheEndOfTheInput) {
    // A fixed seed makes the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(20261220);
    std::string bytes(64 * 1024, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    // With both keys taken out, only the end of the input can end the program, and no screen after
    // the main one may appear.
    std::string withoutReturnOrEscape;
    for (char b : bytes)
        if (b != '\r' && b != '\x1b') withoutReturnOrEscape.push_back(b);
    {
        SCOPED_TRACE("no Return, no Escape");
        e2e::TempFolder folder;
        Ended end = runWith(options({headless, "TARVENOX_CAPTURE=" + folder.path()}), withoutReturnOrEscape);
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(end.output, "");
        EXPECT_EQ(end.errors, "");
        EXPECT_TRUE(folder.has("0001.json"));
        EXPECT_FALSE(folder.has("0002.json")) << "a key other than Return and Escape changed the screen";
    }
    {
        SCOPED_TRACE("every byte");
        // With Return and Escape among the bytes the screens may change, so nothing is said about
        // captures, only that the end is orderly.
        Ended end = runWith(options({headless}), bytes);
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(end.errors, "");
    }
}

TEST(ReliabilityInput, LoneLeadByteBeforeTheEnd) {
    struct Case {
        const char* what;
        std::string keys;
        bool cleared;  // Quit's cleared screen captured after the main screen
    };
    // A lead byte takes the next byte as its trail. Alone it waits until the input ends, and 9F
    // takes the Escape with it, so in both cases Quit is not reached and there is no second
    // capture. After the whole pair 82 A0 the Escape is a key again, and Quit's cleared screen
    // becomes capture 0002.
    for (const Case& c : {Case{"alone", "\x81", false}, Case{"taking the Escape as its trail", "\x9f\x1b", false},
                          Case{"after a whole pair, then Escape", "\x82\xa0\x1b", true}}) {
        SCOPED_TRACE(c.what);
        e2e::TempFolder folder;
        Ended end = runWith(options({headless, "TARVENOX_CAPTURE=" + folder.path()}), c.keys);
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(end.errors, "");
        EXPECT_TRUE(folder.has("0001.json"));
        EXPECT_EQ(folder.has("0002.json"), c.cleared);
    }
}

TEST(ReliabilityInput, ClosedStandardInputIsAnEmptyInput) {
    e2e::TempFolder folder;
    SpawnOptions setup = options({headless, "TARVENOX_CAPTURE=" + folder.path()});
    setup.input = Stream::closed;
    e2e::Spawned child = e2e::spawn(setup);
    // No keys are sent and there is no input to close, so the program has to see the end by
    // itself. The limit turns a program that keeps waiting into a failure.
    Ended end = e2e::finish(child, std::chrono::seconds(30));
    EXPECT_TRUE(end.inTime) << "still waiting for keys from a closed standard input";
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(end.output, "");
    EXPECT_EQ(end.errors, "");
    EXPECT_TRUE(folder.has("0001.json"));
    EXPECT_FALSE(folder.has("0002.json"));
}

TEST(ReliabilityCapture, UnusableFolderGivesOneLineAndTheProgramGoesOn) {
    e2e::TempFolder place;
    {
        std::ofstream file(place.file("plain-file"));
        file << "not a folder";
    }
    struct Case {
        const char* what;
        std::string path;
    };
    // The three paths fail for different reasons: the name is taken by a file, a file stands where
    // a parent folder should be, or the parents do not exist. The last check in the loop makes
    // sure that missing parents are not created.
    for (const Case& c : {Case{"a file", place.file("plain-file")},
                          Case{"below a file", place.file("plain-file/captures")},
                          Case{"parent missing", place.file("missing/parent/captures")}}) {
        SCOPED_TRACE(c.what);
        // The run has more than one screen to capture, and still only one line may come out.
        Ended end = runWith(options({headless, "TARVENOX_CAPTURE=" + c.path}), "\r\x1b");
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(end.output, "");
        EXPECT_TRUE(e2e::oneLine(end.errors)) << end.errors;
        EXPECT_NE(end.errors.find(c.path), std::string::npos) << end.errors;
        EXPECT_FALSE(std::filesystem::exists(place.file("missing")));
    }
    // The file that was in the way must keep its content.
    EXPECT_EQ(e2e::readFile(place.file("plain-file")), "not a folder");
}

TEST(ReliabilityCapture, ReadOnlyFolderGivesOneLineAndTheProgramGoesOn) {
    // Root writes anywhere: the program runs as nobody when the test is root.
    if (geteuid() == 0) {
        if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "running as root and setpriv is missing";
        // Dropping to nobody can make the program unreachable when a folder on its path is closed
        // to others. The trial run of test -x finds that out beforehand, so it skips the test and
        // does not fail it.
        const std::string reachable = "setpriv --reuid=nobody --regid=nogroup --clear-groups test -x '" +
                                      std::string(TARVENOX_BINARY) + "'";
        if (std::system(reachable.c_str()) != 0) GTEST_SKIP() << "the program cannot be run as nobody from here";
    }
    e2e::TempFolder place;
    // Lets other users pass through the temporary folder, otherwise nobody could not even reach
    // the one inside it.
    chmod(place.path().c_str(), 0755);
    const std::string folder = place.file("read-only");
    ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
    // The mode given to mkdir is reduced by the umask; chmod sets exactly these bits, so that
    // nobody can still enter and list the folder.
    chmod(folder.c_str(), 0555);

    // The doubled backslashes leave \r and \033 for the shell's printf, which turns them into
    // Return and Escape. A shell is used here so that setpriv can stand in front of the program.
    std::string command = "printf '\\r\\033' | ";
    if (geteuid() == 0) command += "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    command += "env -u DISPLAY -u WAYLAND_DISPLAY -u NO87 TARVENOX_DISPLAY=none TARVENOX_CAPTURE='" + folder +
               "' '" + TARVENOX_BINARY + "' >'" + place.file("out") + "' 2>'" + place.file("err") + "'";
    // The output files are made by the shell before the user changes.
    const int status = std::system(command.c_str());
    // A pipeline's status is that of its last command, which is the program and not printf.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string errors = e2e::readFile(place.file("err"));
    EXPECT_TRUE(e2e::oneLine(errors)) << errors;
    EXPECT_NE(errors.find(folder), std::string::npos) << errors;
    EXPECT_EQ(e2e::readFile(place.file("out")), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    chmod(folder.c_str(), 0755);
}

TEST(ReliabilityCapture, FolderRemovedDuringTheRunGivesOneLineAndTheRunGoesOn) {
    e2e::TempFolder place;
    // The folder is not made here: the program creates the last level of the path itself, as the
    // wait for the first capture shows.
    const std::string folder = place.file("captures");
    e2e::Spawned child = e2e::spawn(options({headless, "TARVENOX_CAPTURE=" + folder}));
    ASSERT_TRUE(e2e::waitForFile(folder + "/0001.json"));
    std::filesystem::remove_all(folder);
    // Two Returns and the Escape make several more captures due, each of which meets the missing
    // folder.
    e2e::send(child, "\r\r\x1b");
    e2e::closeInput(child);
    Ended end = e2e::finish(child);
    EXPECT_TRUE(end.inTime);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_TRUE(e2e::oneLine(end.errors)) << end.errors;  // once, not for every later screen
    EXPECT_NE(end.errors.find(folder), std::string::npos) << end.errors;
    EXPECT_FALSE(std::filesystem::exists(folder)) << "made again";
}

TEST(ReliabilityReport, UnusableReportFileGivesOneLineAndTheRunGoesOn) {
    e2e::TempFolder place;
    // A folder, a missing parent, a full disk: one line however many lines were due.
    for (const std::string& path : {place.path(), place.file("missing/report.json"), std::string("/dev/full")}) {
        SCOPED_TRACE(path);
        e2e::TempFolder captures;
        // The folder and the missing parent already fail when the report is opened, /dev/full only
        // when it is written. The captures go elsewhere, so they can show that the run went on.
        Ended end = runWith(options({headless, "TARVENOX_REPORT=" + path, "TARVENOX_CAPTURE=" + captures.path()}),
                            "\r\r\x1b");
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_TRUE(e2e::oneLine(end.errors)) << end.errors;
        EXPECT_NE(end.errors.find(path), std::string::npos) << end.errors;
        // Counted out: 0001 is the main screen, 0002 the result after the first Return, 0003 the
        // main screen after the second, and 0004 Quit's cleared screen.
        EXPECT_TRUE(captures.has("0004.json")) << "a run, the main screen again and Quit";
        EXPECT_FALSE(captures.has("0005.json"));
    }
}

TEST(ReliabilityScale, HeadlessIgnoresTheScale) {
    // Zero, negative, no number, a number with a tail, empty, and a value too large for 64 bits.
    // Without a screen there is nothing to scale, so none of them may give a message.
    for (const char* scale : {"0", "-3", "junk", "2x", "", "99999999999999999999"}) {
        SCOPED_TRACE(scale);
        Ended end = runWith(options({headless, std::string("TARVENOX_SCALE=") + scale}), "\x1b");
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(end.errors, "");
    }
}

TEST(ReliabilityDisplay, NoDisplayAndNoTerminalFallBackToNone) {
    // No TARVENOX_DISPLAY, DISPLAY or WAYLAND_DISPLAY (dropped from the
    // environment), pipes on both streams: headless, keys from the pipe.
    e2e::TempFolder folder;
    Ended end = runWith(options({"TARVENOX_CAPTURE=" + folder.path()}), "\r\x1b");
    EXPECT_TRUE(end.inTime);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(end.errors, "");
    EXPECT_EQ(end.output, "");
    EXPECT_TRUE(folder.has("0003.json")) << "main screen, result screen and Quit";
    EXPECT_FALSE(folder.has("0004.json"));
}

TEST(ReliabilityDisplay, WindowAskedForWithoutADisplayIsOneLineAndExit1) {
    // No window in memory only, which nobody could see or type into.
    e2e::TempFolder runtime;
    // The first entry only fills the place in the list and names no display at all; the second
    // names one that is not there.
    for (const std::string& display : {std::string("NO_DISPLAY_AT_ALL=1"), std::string("DISPLAY=:12345")}) {
        SCOPED_TRACE(display);
        e2e::TempFolder folder;
        // The runtime folder is an empty temporary one, so that no Wayland socket of the machine
        // running the test can be found.
        Ended end = runWith(options({"TARVENOX_DISPLAY=window", display, "XDG_RUNTIME_DIR=" + runtime.path(),
                                     "TARVENOX_CAPTURE=" + folder.path()}),
                            "\x1b");
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.exitCode, 1);
        EXPECT_TRUE(e2e::oneLine(end.errors)) << end.errors;
        EXPECT_NE(end.errors.find("TARVENOX_DISPLAY=window"), std::string::npos) << end.errors;
        // The program gives up before it draws the main screen, so there is not even a first
        // capture.
        EXPECT_FALSE(folder.has("0001.json"));
    }
}

TEST(ReliabilityDisplay, DisplayThatCannotBeReachedFallsBackToNoneAndSaysSo) {
    // A stale setting left behind (a closed remote session): no window opens.
    e2e::TempFolder runtime;
    for (const std::string& display : {std::string("DISPLAY=:12345"), std::string("WAYLAND_DISPLAY=gone-12345")}) {
        SCOPED_TRACE(display);
        e2e::TempFolder folder;
        // The streams are pipes, so after the window the terminal is no choice either, and what is
        // left is running without a screen.
        Ended end = runWith(options({display, "XDG_RUNTIME_DIR=" + runtime.path(), "TARVENOX_CAPTURE=" + folder.path()}),
                            "\r\x1b");
        EXPECT_TRUE(end.inTime);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_TRUE(e2e::oneLine(end.errors)) << end.errors;
        // A search backwards from position 0 can match only at the very start, so this checks how
        // the line begins.
        EXPECT_EQ(end.errors.rfind("tarvenox: no window (", 0), 0u) << end.errors;
        EXPECT_NE(end.errors.find("running without a screen"), std::string::npos) << end.errors;
        // Return and Escape were both taken from the pipe: main screen, result and Quit make three
        // captures.
        EXPECT_TRUE(folder.has("0003.json"));
    }
}

}  // namespace

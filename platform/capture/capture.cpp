// SPDX-License-Identifier: MIT
#include "platform/capture/capture.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/capture/capture_json.h"
#include "platform/capture/png_file.h"
#include "platform/machine/services.h"
#include "platform/machine/screen_shown.h"
#include "platform/machine/user_messages.h"
#include "platform/screen/compose.h"
#include "platform/text/printable_setting.h"
#include "platform/machine/signal_flag.h"

namespace tarvenox {
namespace {

struct CaptureState {
    int folder = -1;  // the folder, held open: every file is made inside it
    std::string folderName;
    int sequence = 1;
    // Kept apart from the version: a first screen with version 0 would otherwise match the initial
    // capturedVersion and be skipped.
    bool captured = false;
    std::uint64_t capturedVersion = 0;
};

CaptureState state;

// The temporary files being written, by name, for a way out that cannot
// wait (a crash signal) to remove: plain arrays, read in a signal handler.
constexpr int temporaryCount = 2;
constexpr std::size_t temporaryLength = 32;
char temporaries[temporaryCount][temporaryLength] = {};
SignalFlag temporaryFolder = -1;
// The pair's own names while they are being given: until both have them
// (committed), a way out removes both.
char pairNames[2][temporaryLength] = {};
SignalFlag pairNaming = 0;


void complain(const std::string& folder, const char* what, int error) {
    tellUser("tarvenox: capture folder \"" + printableSetting(folder) + "\": " + what + ": " + std::strerror(error) +
             "; not capturing");
}

void stopCapturing() {
    temporaryFolder = -1;
    if (state.folder >= 0) ::close(state.folder);
    state.folder = -1;
}

void forgetTemporary(int slot) {
    if (temporaries[slot][0] == '\0') return;
    ::unlinkat(state.folder, temporaries[slot], 0);
    temporaries[slot][0] = '\0';
}

// Writes one file of ours inside the folder under a hidden temporary name
// (kept in slot until it is renamed or removed), so a reader never sees half
// a file.
template <typename Write>
bool writeTemporary(int slot, const char* name, Write write) {
    const std::string temporary = std::string(".") + name + ".tmp";
    if (temporary.size() >= temporaryLength) return false;
    std::memcpy(temporaries[slot], temporary.c_str(), temporary.size() + 1);
    temporaryFolder = state.folder;
    const int fd = ::openat(state.folder, temporaries[slot], O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                            0644);
    if (fd < 0) {
        temporaries[slot][0] = '\0';
        return false;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        return false;
    }
    const bool written = write(file);
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

// Both files, or neither: each is written under its temporary name first,
// and only when both are whole do they take their names.
template <typename WritePng, typename WriteJson>
bool writeCapturePair(const char* png, const char* json, WritePng writePng, WriteJson writeJson) {
    bool ok = writeTemporary(0, png, writePng) && writeTemporary(1, json, writeJson);
    if (ok && std::strlen(png) < temporaryLength && std::strlen(json) < temporaryLength) {
        std::memcpy(pairNames[0], png, std::strlen(png) + 1);
        std::memcpy(pairNames[1], json, std::strlen(json) + 1);
        pairNaming = 1;
        if (::renameat(state.folder, temporaries[0], state.folder, png) == 0) {
            temporaries[0][0] = '\0';
            if (::renameat(state.folder, temporaries[1], state.folder, json) == 0) {
                pairNaming = 0;  // both have their names: the capture is whole
                temporaries[1][0] = '\0';
                return true;
            }
            const int error = errno;
            ::unlinkat(state.folder, png, 0);
            errno = error;
        }
        pairNaming = 0;
    }
    const int error = errno;
    forgetTemporary(0);
    forgetTemporary(1);
    errno = error;
    return false;
}

// The number of a capture file of ours ("0007.png", "0007.json"), or 0.
int captureNumber(std::string_view name) {
    const std::size_t dot = name.find('.');
    // Four digits is the least %04d produces, and nine still fit an int. A name without a dot
    // gives npos and fails here, as does a hidden temporary, whose dot is at 0.
    if (dot < 4 || dot > 9) return 0;
    const std::string_view extension = name.substr(dot);
    if (extension != ".png" && extension != ".json") return 0;
    int number = 0;
    for (char c : name.substr(0, dot)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

// A folder collects the captures of every run made into it: the numbering
// goes on after the highest number already there, so nothing is overwritten.
int nextSequence(int folder) {
    // Opened anew because closedir closes the descriptor it reads from, and the one passed in must
    // stay open.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 1;
    DIR* entries = ::fdopendir(fd);
    if (!entries) {
        ::close(fd);
        return 1;
    }
    int highest = 0;
    while (const dirent* entry = ::readdir(entries)) highest = std::max(highest, captureNumber(entry->d_name));
    ::closedir(entries);
    // With 0007.png, 0007.json and 0012.png present this gives 13; with no captures, 1.
    return highest + 1;
}

// One buffer shared by both picture writers, so a composed frame lasts only until the next one is
// composed.
std::vector<std::uint8_t>& frameBuffer() {
    static std::vector<std::uint8_t> frame(frameBytes);
    return frame;
}

}  // namespace

void initCapture(const char* folder) {
    // Must precede the new state, which would otherwise lose the old descriptor while it is still
    // open.
    stopCapturing();
    state = CaptureState{};
    state.folderName = folder ? folder : "";
    if (state.folderName.empty()) {
        complain(state.folderName, "empty path", EINVAL);
        return;
    }
    // A missing last level is made; anything further up must exist.
    if (::mkdir(folder, 0777) != 0 && errno != EEXIST) {
        complain(state.folderName, "cannot create it", errno);
        return;
    }
    // mkdir also reports EEXIST for a plain file; O_DIRECTORY turns that away here.
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        complain(state.folderName, "cannot open it as a folder", errno);
        return;
    }
    if (::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        complain(state.folderName, "cannot write into it", errno);
        ::close(fd);
        return;
    }
    state.folder = fd;
    state.sequence = nextSequence(fd);
    setScreenShownObserver(&captureIfChanged);
}

bool captureEnabled() { return state.folder >= 0; }

void stopCapture() {
    stopCapturing();
    setScreenShownObserver(nullptr);
}

void captureIfChanged() {
    if (!captureEnabled()) return;
    const ScreenModel& model = screenModel();
    if (state.captured && model.version == state.capturedVersion) return;

    char png[32], json[32];
    std::snprintf(png, sizeof png, "%04d.png", state.sequence);
    std::snprintf(json, sizeof json, "%04d.json", state.sequence);
    auto& frame = frameBuffer();
    composeFrame(model, true, frame.data());
    const bool ok = writeCapturePair(
        png, json, [&](std::FILE* f) { return writeRgbPng(f, frame.data(), screenWidth, screenHeight); },
        [&](std::FILE* f) {
            const std::string text = captureJson(model);
            return std::fwrite(text.data(), 1, text.size(), f) == text.size();
        });
    if (!ok) {
        complain(state.folderName, "cannot write a capture", errno);
        stopCapturing();
        return;
    }
    state.captured = true;
    state.capturedVersion = model.version;
    ++state.sequence;
}

void removeCaptureTemporaries() {
    const int folder = temporaryFolder;
    if (folder < 0) return;
    for (int slot = 0; slot < temporaryCount; ++slot)
        if (temporaries[slot][0] != '\0') ::unlinkat(folder, temporaries[slot], 0);
    if (pairNaming)
        for (const char* name : pairNames) ::unlinkat(folder, name, 0);
}

bool writeFramePng(const ScreenModel& model, const std::string& path) {
    auto& frame = frameBuffer();
    composeFrame(model, true, frame.data());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = writeRgbPng(file, frame.data(), screenWidth, screenHeight);
    const bool closed = std::fclose(file) == 0;
    // This path is written directly, without a temporary, so a partial picture is removed.
    if (!written || !closed) std::remove(path.c_str());
    return written && closed;
}

namespace {

[[maybe_unused]] const bool registered = addServiceReset(&stopCapture);
}  // namespace

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/window/window_copy.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "platform/capture/capture.h"

namespace tarvenox {

// Saves the screen model as a PNG named after the local time. copyScreen reads the clock once,
// then tries numbered names while the file exists. The first free path goes to writeFramePng and,
// if that succeeds, back to the caller.
std::string copyFileName(const std::timespec& when) {
    std::tm local{};
    localtime_r(&when.tv_sec, &local);
    char name[64];
    std::snprintf(name, sizeof name, "tarvenox-%04d%02d%02d-%02d%02d%02d-%03ld.png", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<long>(when.tv_nsec / 1'000'000) % 1000);
    return name;
}

std::string copyScreen(const ScreenModel& model, const std::string& folder) {
    std::string base = folder.empty() ? "." : folder;
    if (base.back() != '/') base += '/';
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::string path = base + copyFileName(now);
    // Two copies within a millisecond get a number after the time.
    struct stat existing {};
    for (int n = 2; stat(path.c_str(), &existing) == 0; ++n) {
        // Built afresh each round, so numbers do not pile up. The insertion point is just before
        // the four characters of .png: a second copy ends in -123-2.png, a third in -123-3.png.
        std::string name = copyFileName(now);
        name.insert(name.size() - 4, "-" + std::to_string(n));
        path = base + name;
    }
    if (!writeFramePng(model, path)) {
        std::fprintf(stderr, "tarvenox: could not write the screen copy %s\n", path.c_str());
        return {};
    }
    return path;
}

}  // namespace tarvenox

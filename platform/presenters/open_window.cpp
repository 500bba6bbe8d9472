// SPDX-License-Identifier: MIT
// The window presenter is loaded on demand from its module, beside the
// program in the build tree or under the library folder where installed.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/presenters/open_presenter.h"
#include "platform/window/window_module.h"

#ifndef TARVENOX_WINDOW_MODULE_INSTALLED
#define TARVENOX_WINDOW_MODULE_INSTALLED "../lib/tarvenox/modules/tarvenox-window.so"
#endif

namespace tarvenox {

namespace {

constexpr const char* moduleName = "tarvenox-window.so";

std::vector<std::filesystem::path> modulePlaces() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path folder = program.parent_path();
    return {folder / moduleName, (folder / TARVENOX_WINDOW_MODULE_INSTALLED).lexically_normal()};
}

}  // namespace

std::unique_ptr<Presenter> openWindowPresenter(const Settings& settings, std::string& whyNot) {
    // Loaded once and never unloaded: the presenter's code stays in place
    // until the process ends.
    static void* module = nullptr;
    std::string reasons;
    if (module == nullptr) {
        for (const std::filesystem::path& place : modulePlaces()) {
            if (access(place.c_str(), F_OK) != 0) continue;
            module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module != nullptr) break;
            if (const char* why = dlerror()) reasons = why;
        }
    }
    if (module == nullptr) {
        whyNot = "the window module cannot be loaded" + (reasons.empty() ? std::string(" (not found)") : ": " + reasons);
        return nullptr;
    }
    const auto open = reinterpret_cast<WindowModuleOpener>(dlsym(module, windowModuleOpenerName));
    if (open == nullptr) {
        whyNot = "the window module has no entry";
        return nullptr;
    }
    return std::unique_ptr<Presenter>(open(settings, whyNot));
}

}  // namespace tarvenox

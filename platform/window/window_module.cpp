// SPDX-License-Identifier: MIT
// The module's entry: the settings turned into the window's options.
#include "platform/window/window_module.h"

#include <type_traits>

#include "platform/window/window_presenter.h"

// Opens the window with scale and frameClock left at their defaults in Options, and hands the
// caller a bare pointer to own, null when open fails.
extern "C" __attribute__((visibility("default"))) tarvenox::Presenter* tarvenoxOpenWindow(
    const tarvenox::Settings& settings, std::string& whyNot) {
    tarvenox::WindowPresenter::Options options;
    options.scaleSetting = settings.scale.value_or("");
    options.videoDriver = settings.videoDriver.value_or("");
    options.copyFolder = settings.capture.value_or("");
    return tarvenox::WindowPresenter::open(options, whyNot).release();
}

// A lookup by name checks no types, so a changed signature has to fail here, at build time.
static_assert(std::is_same_v<decltype(&tarvenoxOpenWindow), tarvenox::WindowModuleOpener>,
              "the type the loader expects");

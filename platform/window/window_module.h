// SPDX-License-Identifier: MIT
#pragma once
// The window presenter as a module of its own (tarvenox-window.so), loaded
// only when a window is wanted: headless and terminal runs map none of SDL.
// The module takes the program's own rooms from the program that loads it.
#include <string>

#include "platform/machine/presenter.h"
#include "platform/machine/settings.h"

namespace tarvenox {

// The module's one entry, looked up by this name: nullptr with a reason when
// no window can be opened; the caller owns the presenter.
using WindowModuleOpener = Presenter* (*)(const Settings& settings, std::string& whyNot);
inline constexpr const char* windowModuleOpenerName = "tarvenoxOpenWindow";

}  // namespace tarvenox

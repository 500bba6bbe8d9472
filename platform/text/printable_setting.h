// SPDX-License-Identifier: MIT
#pragma once
// A setting's value as it may appear inside a one-line message: control
// bytes shown as \xNN, so a line feed cannot split the line and an escape
// sequence cannot reach the user's terminal.
#include <string>
#include <string_view>

namespace tarvenox {

std::string printableSetting(std::string_view value);

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// The command tail and its two options, "/L" (LCD colour map) and "/8"
// (screen mode 87 and the eight-colour map), read once at start-up.
#include <string>
#include <vector>

namespace tarvenox {

// Keeps the program's arguments (after its name); the command tail is built
// from them as MS-DOS would have stored it.
void setCommandLine(const std::vector<std::string>& words);

// The command tail by its rules (leading spaces removed, up to the first CR
// or NUL, single-byte a-z in capitals).
std::string commandTail();

// The option of the tail applied to the colour table (and the mode); with
// two slashes or more only the text from the second counts. Anything else
// in the tail is ignored; never fails.
void applyCommandTailOptions();
void setLcdColorMap();
void setEightColorMap();

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// "--help" and "--version": the only command lines that are not a command
// tail, and only when one of them is the whole command line.
#include <string>
#include <vector>

namespace tarvenox {

enum class CommandLineAnswer { none, usage, version };

// Which answer the arguments (after the program's name) ask for.
CommandLineAnswer commandLineAnswer(const std::vector<std::string>& arguments);

// The answer's text in UTF-8, ending with a line end.
std::string answerText(CommandLineAnswer answer);

}  // namespace tarvenox

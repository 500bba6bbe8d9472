// SPDX-License-Identifier: MIT
#include "app/command_line_answers.h"

namespace tarvenox {
namespace {

// Recognises the two command lines that are answered with text instead of a run, and supplies that
// text. programEntry asks commandLineAnswer early and, for anything but none, writes answerText to
// the program's output and ends before the wake-up pipe, the arithmetic mode or a presenter is set
// up. Neither function keeps state between calls.
constexpr const char* usage = R"(Usage: tarvenox [/L | /8]
Floating-point speed measurement with the screen of a PC-9801: a sine and a
square-root test of 15,001 passes each against a 22-second reference machine.

Options (read as one MS-DOS command tail; anything else is ignored):
  /L         LCD colour map: text white, graphics light grey, on black
  /8         screen mode 87 and the eight-colour map
  --help     this text (alone on the command line)
  --version  the version (alone on the command line)

Keys:
  Return     start a measurement run; after a run, the main screen again
  Escape     clear the screen and end the program
  STOP       Pause or Ctrl+Break in the window, Ctrl+\ in a terminal: break
  Alt+Enter  full screen on and off (window)
  PrintScreen  a PNG of the screen (window)
Keys come from standard input whenever it is not a terminal (a file, a pipe,
a socket, /dev/null); its end ends the program.

Environment:
  NO87              all arithmetic in software; its value is written first
  TARVENOX_DISPLAY  window, terminal or none (unset: the first that opens)
  TARVENOX_SCALE    whole-number window scale
  TARVENOX_CAPTURE  a folder for NNNN.png and NNNN.json of each screen
  TARVENOX_REPORT   a file: one line of JSON per evaluated test
  TARVENOX_PACE     reference, or seconds: each timed test lasts that long
  NO_COLOR          the terminal without colour

The manual: man tarvenox
)";

}  // namespace

CommandLineAnswer commandLineAnswer(const std::vector<std::string>& arguments) {
    // This test comes first so that arguments[0] is read only when it exists. With "--help /L"
    // there are two words, so the result is none and both go on into the command tail.
    if (arguments.size() != 1) return CommandLineAnswer::none;
    if (arguments[0] == "--help") return CommandLineAnswer::usage;
    if (arguments[0] == "--version") return CommandLineAnswer::version;
    return CommandLineAnswer::none;
}

std::string answerText(CommandLineAnswer answer) {
    switch (answer) {
        case CommandLineAnswer::usage:
            return usage;
        case CommandLineAnswer::version:
            // Starting from a std::string makes each + join text; a bare literal in its place
            // would not.
            return std::string("tarvenox ") + TARVENOX_VERSION + "\n";
        case CommandLineAnswer::none:
            break;
    }
    // Empty text for none. Without a default case the compiler can warn when a new enumerator is
    // left out above.
    return {};
}

}  // namespace tarvenox

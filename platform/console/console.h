// SPDX-License-Identifier: MIT
#pragma once
// Console output: the break message, the failure report and the closing
// prompt. Written like a console writes, at the text cursor in colour 7 on 0
// (wrapping, scrolling on row 25; in screen mode 87 into the graphics plane),
// and kept so that the end of the program can repeat it on standard output
// in UTF-8 once the presenter has gone.
#include <string>
#include <string_view>

namespace tarvenox {

// At the cursor in the console's colour, the program's colour put back after;
// kept in the transcript. Neither fails nor waits.
void consoleWrite(std::string_view shiftJis);
void consoleLineEnd();

// "何かキーを押してください" and a wait for one key, unless standard input or
// output is redirected (keys from /dev/null included), the terminal hung up
// or the end was asked for from outside (SIGTERM). A STOP during it only
// ends the wait; it never ends the program itself.
void closingPrompt();

// The transcript emptied and nothing written out yet (start-up, tests).
void resetConsole();

// The console output so far, in UTF-8 with LF line ends.
std::string consoleTranscript();
// Writes the transcript to the program's standard output (with a final line
// end), once; later calls write only what came after. A closing prompt
// answered on a presenter's screen is left out (the question is over); one
// shown without a presenter went to standard output before its wait.
void writeConsoleToOutput();

}  // namespace tarvenox

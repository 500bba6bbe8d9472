// SPDX-License-Identifier: MIT
#pragma once
// Where pollKey takes its keys from, decided once at start-up after the
// presenter is chosen:
//  - standard input when it is not a terminal (file, pipe, socket, a device
//    such as /dev/null): its bytes, its end the end of the program; but a
//    closed input or a device leaves the keys to a presenter that has them;
//  - otherwise the presenter, when it passes keys on;
//  - otherwise standard input when it is a terminal, read in raw mode;
//  - otherwise nothing (no key ever arrives; STOP still works).
namespace tarvenox {

enum class KeySource { none, presenter, redirectedInput, rawTerminal };

// Reads programInput() and the active presenter. With redirected input the
// presenter is told to pass on no keys.
void chooseKeySource();
KeySource keySource();

// No source, no key waiting, nothing held back, raw mode off (start-up,
// tests); chooseKeySource picks a source again.
void resetKeyboard();

// Raw mode off again and the terminal as it was. Async-signal-safe; does
// nothing when raw mode was never on.
void restoreKeyboard();

// Job control: raw mode given back while the process is stopped, and taken
// again when it continues in the foreground. Async-signal-safe.
void suspendKeyboard();
void resumeKeyboard();

}  // namespace tarvenox

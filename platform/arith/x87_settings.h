// SPDX-License-Identifier: MIT
#pragma once
// What choosing a unit does to the x87 (x87_settings_x87.cpp). Declared on
// every processor so that unit_choice.cpp reads the same everywhere; only
// called where hasX87 holds (processor.h).
namespace tarvenox::x87 {

// Keeps the runtime's control word the first time; later calls keep it.
void saveRuntimeSettings();
// Native: the unit initialised with the program's settings (0x1332, the
// three error exceptions masked). Software: the hardware left as it is.
void useMode(bool native);
// The unit reset and the runtime's control word given back.
void giveBack();
// True while the x87 does the arithmetic (the mode is kept where the
// operations read it).
bool nativeInUse();

}  // namespace tarvenox::x87

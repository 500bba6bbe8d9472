// SPDX-License-Identifier: MIT
#pragma once
// One reset for every service: each room adds its own reset here when the
// program links it, so start-up and the tests' fixture reset exactly the
// rooms that are there, in one call.
namespace tarvenox {

using ServiceReset = void (*)();

// Adds a room's reset (called at static initialisation). True, so that a
// room can register with a constant's initialiser. Never fails for the
// rooms of this program; a reset beyond the room for them ends the program.
bool addServiceReset(ServiceReset reset);

// The machine first (flags down, hooks to their defaults, presenter shut
// down, frame clock stopped, streams 0 and 1), then every linked room:
// screen model, keyboard, console transcript, capture and report off, the
// system clock, the ways out installed again. The arithmetic unit's choice is
// left as it is: start-up makes it after this.
void resetServices();

}  // namespace tarvenox

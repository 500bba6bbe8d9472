#pragma once
// Every service back to its state before start-up, in one call: start-up
// makes it first, and the tests' one fixture makes it around each test.
namespace tarvenox {

// The machine (flags down, hooks to their defaults, presenter shut down,
// frame clock stopped, streams 0 and 1), the screen model, the keyboard, the
// console transcript, the capture and report off, the system clock; then
// the ways out installed again. The arithmetic unit is left as it is: start-up
// chooses it after this.
void resetServices();

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#pragma once
// The window's X connection beneath SDL. Xlib's own handlers end the process
// (exit(1), from whichever thread meets the error) on a protocol error and on
// a lost connection; while the window is open the program's handlers stand
// in their place, so that neither ends it: a protocol error is counted, a
// lost connection goes to the window's own handler.
#include <cstdint>

struct SDL_Window;
union SDL_Event;

namespace tarvenox {

// Runs on the thread that met the lost connection, inside Xlib. The handler
// never returns to Xlib (which would end the process): after this the thread
// sleeps for the rest of the process.
using DisplayLostHandler = void (*)(void* context);

// Once SDL's video runs on X: the program's handlers in place of Xlib's.
// Elsewhere (another video driver, libX11 not loaded) nothing. Never fails.
void takeXErrors(DisplayLostHandler onLost, void* context);
// Xlib's handlers back, as SDL left them, before SDL quits. Waits for the
// server to answer.
void giveXErrorsBack();

// The descriptor of the connection that SDL reads the window's events
// from; -1 when the window is not on X. giveXErrorsBack settles the errors
// still on their way on that connection.
int xConnectionFd(SDL_Window* window);
// The window's X id, 0 when it is not on X.
unsigned long xWindowId(SDL_Window* window);

// Waits until the server has answered every request made so far, so that
// their errors are counted. Nothing when the window is not on X.
void settleXErrors();

// True when a window manager runs on the window's display (one that says so,
// as the desktop's window managers do). False when the window is not on X.
bool xWindowManagerRunning();

// Protocol errors since the program's handlers were put in place.
std::uint64_t xErrorCount();
// An error on this window that says it no longer exists (another client
// destroyed it) sets xWindowGone; 0 watches nothing.
void watchXWindow(unsigned long window);
bool xWindowGone();

// The X event under an SDL_SYSWMEVENT: true when it says that this window
// was destroyed.
bool isXDestroyOf(const SDL_Event& event, unsigned long window);

}  // namespace tarvenox

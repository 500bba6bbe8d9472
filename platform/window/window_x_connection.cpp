// SPDX-License-Identifier: MIT
#include "platform/window/window_x_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace tarvenox {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using Sync = int (*)(Display*, Bool);
using InternAtom = Atom (*)(Display*, const char*, Bool);
using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                  unsigned long*, unsigned char**);
using Free = int (*)(void*);

// Set on the window's thread before the window is made; read by the handlers
// on whichever thread meets an error.
std::atomic<DisplayLostHandler> lostHandler{nullptr};
std::atomic<void*> lostContext{nullptr};
std::atomic<std::uint64_t> errors{0};
std::atomic<unsigned long> watched{0};
std::atomic<bool> gone{false};
// Read inside Xlib's handlers, which run in the middle of an X call:
// lock-free, so that they never wait.
static_assert(std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<unsigned long>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "read inside Xlib's handlers");

// The window's thread alone. The library stays loaded while the handlers
// are in place: SDL unloads its own reference when it quits.
void* library = nullptr;
SetErrorHandler setErrorHandler = nullptr;
SetIoErrorHandler setIoErrorHandler = nullptr;
Sync sync = nullptr;
InternAtom internAtom = nullptr;
GetWindowProperty getWindowProperty = nullptr;
Free xFree = nullptr;
ErrorHandler previousError = nullptr;
IoErrorHandler previousIoError = nullptr;
Display* shownOn = nullptr;

// A protocol error concerns one request and leaves the connection sound. The
// ones seen here: a request on a window that another client destroyed, and
// a GL context the server refuses while the window opens (the open then
// falls back to SDL's software renderer). Neither is worth ending for.
int onProtocolError(Display*, XErrorEvent* error) {
    errors.fetch_add(1);
    const unsigned long window = watched.load();
    const bool missing = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (window != 0 && error->resourceid == window && missing) gone.store(true);
    return 0;
}

// Xlib ends the process once this returns, so it never does.
int onLostConnection(Display*) {
    if (DisplayLostHandler handler = lostHandler.load()) handler(lostContext.load());
    for (;;) pause();
}

}  // namespace

void takeXErrors(DisplayLostHandler onLost, void* context) {
    lostHandler.store(onLost);
    lostContext.store(context);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (library != nullptr || driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    // The libX11 that SDL loaded for its driver, not a second one.
    library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (library == nullptr) return;
    setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler"));
    setIoErrorHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(library, "XSetIOErrorHandler"));
    sync = reinterpret_cast<Sync>(dlsym(library, "XSync"));
    internAtom = reinterpret_cast<InternAtom>(dlsym(library, "XInternAtom"));
    getWindowProperty = reinterpret_cast<GetWindowProperty>(dlsym(library, "XGetWindowProperty"));
    xFree = reinterpret_cast<Free>(dlsym(library, "XFree"));
    if (setErrorHandler == nullptr || setIoErrorHandler == nullptr || sync == nullptr || internAtom == nullptr ||
        getWindowProperty == nullptr || xFree == nullptr) {
        dlclose(library);
        library = nullptr;
        return;
    }
    errors.store(0);
    gone.store(false);
    previousError = setErrorHandler(&onProtocolError);
    previousIoError = setIoErrorHandler(&onLostConnection);
}

void settleXErrors() {
    if (library != nullptr && shownOn != nullptr) sync(shownOn, False);
}

void giveXErrorsBack() {
    if (library != nullptr) {
        // Errors still on their way (requests on a window another client
        // destroyed) reach these handlers, not Xlib's, which SDL puts back as
        // it closes the connection.
        settleXErrors();
        setErrorHandler(previousError);
        setIoErrorHandler(previousIoError);
        dlclose(library);
        library = nullptr;
    }
    shownOn = nullptr;
    watched.store(0);
    lostHandler.store(nullptr);
    lostContext.store(nullptr);
}

namespace {

bool x11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

int xConnectionFd(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) return -1;
    shownOn = info.info.x11.display;
    return ConnectionNumber(info.info.x11.display);
}

unsigned long xWindowId(SDL_Window* window) {
    SDL_SysWMinfo info;
    return x11Info(window, info) ? info.info.x11.window : 0;
}

bool xWindowManagerRunning() {
    if (library == nullptr || shownOn == nullptr) return false;
    // A window manager of the desktop's kind names its check window on the
    // root window.
    const Atom check = internAtom(shownOn, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = getWindowProperty(shownOn, DefaultRootWindow(shownOn), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data) == Success;
    if (data != nullptr) xFree(data);
    return read && type == XA_WINDOW && count == 1;
}

std::uint64_t xErrorCount() { return errors.load(); }

void watchXWindow(unsigned long window) {
    gone.store(false);
    watched.store(window);
}

bool xWindowGone() { return gone.load(); }

bool isXDestroyOf(const SDL_Event& event, unsigned long window) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return window != 0 && x.type == DestroyNotify && x.xdestroywindow.window == window;
}

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/window/window_surface.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/screen/compose.h"
#include "platform/window/window_scale.h"

namespace tarvenox {

namespace {

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// SDL's own log stays unwritten: what goes wrong reaches the program's
// message through SDL_GetError.
void dropSdlLog(void*, int, SDL_LogPriority, const char*) {}

// True for a GL that rasterises on the processor (Mesa's llvmpipe and
// softpipe, as under Xvfb or without a graphics card): it wakes a pool of
// threads for every frame and draws this one picture no faster than SDL's own
// software renderer.
bool drawsOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    constexpr unsigned glRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(glRenderer));
    if (name == nullptr) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (std::strstr(name, software) != nullptr) return true;
    return false;
}

}  // namespace

bool WindowSurface::create(const WindowSurfaceOptions& options, std::string& whyNot, std::string& warning) {
    SDL_LogSetOutputFunction(&dropSdlLog, nullptr);
    // SIGINT and SIGTERM belong to the program's own handlers, which turn
    // them into STOP; SDL would make them quit events instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A present never waits for the display: the window's thread also pumps
    // the events.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = sdlError("SDL cannot start its video");
        return false;
    }
    initialised = true;
    takeXErrors(options.onLost, options.lostContext);
    // With no display to reach, SDL settles on a driver that draws into
    // memory only: unless that driver was asked for by name, no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool memoryOnly = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (memoryOnly && options.videoDriver.empty()) {
        whyNot = "no display could be reached";
        return false;
    }

    SDL_Rect usable{0, 0, screenWidth, screenHeight};
    const bool knowsDesktop = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    const int fitting = fittingScale(usable.w, usable.h);
    const int chosen =
        options.scale > 0 ? options.scale : chooseScale(options.scaleSetting.c_str(), knowsDesktop ? fitting : 0, warning);
    const bool defaultScale = chosen == 0;
    frameScale = defaultScale ? fitting : chosen;

    window = SDL_CreateWindow("TARVENOX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screenWidth * frameScale,
                              screenHeight * frameScale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        whyNot = sdlError("SDL cannot open a window");
        return false;
    }
    connection = xConnectionFd(window);
    const std::uint64_t errorsBefore = xErrorCount();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // A GL context that the server refused (errors while it was made) gives
    // way to SDL's software renderer, as a GL that draws on the processor does.
    settleXErrors();
    if (renderer != nullptr && (xErrorCount() != errorsBefore || drawsOnTheProcessor(renderer))) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (renderer == nullptr) {
        // Straight into the window's own pixels, not through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        whyNot = sdlError("SDL cannot draw into the window");
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr) drawnBy = info.name;
    // On X the window's thread sleeps on the connection and a pipe of its own
    // (the renderer may have made the window anew: its id is known now).
    if (connection >= 0) {
        int ends[2];
        if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
            wakeRead = ends[0];
            wakeWrite = ends[1];
            xWindow = xWindowId(window);
            watchXWindow(xWindow);
            // The X events themselves, for the one that says the window was destroyed.
            SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        } else {
            connection = -1;
        }
    }
    // Square pixels: whole-number enlargement, black borders around it.
    SDL_RenderSetLogicalSize(renderer, screenWidth, screenHeight);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    // Nearest neighbour; the hint is read when the texture is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, screenWidth,
                                screenHeight);
    if (texture == nullptr) {
        whyNot = sdlError("SDL cannot make the frame's texture");
        return false;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    frame.assign(frameBytes, 0);
    SDL_StartTextInput();
    SDL_ShowWindow(window);
    // The desktop's frame around the window, known once it is shown, counts
    // against the usable area too.
    SDL_PumpEvents();
    int top = 0, left = 0, bottom = 0, right = 0;
    if (defaultScale && knowsDesktop && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
        const int shrunk = fittingScale(usable.w - left - right, usable.h - top - bottom);
        if (shrunk < frameScale) {
            frameScale = shrunk;
            SDL_SetWindowSize(window, screenWidth * frameScale, screenHeight * frameScale);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    if (!warning.empty()) warning += "; using " + std::to_string(frameScale);
    return true;
}

void WindowSurface::destroy() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) {
        SDL_StopTextInput();
        SDL_DestroyWindow(window);
    }
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    if (initialised) {
        giveXErrorsBack();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        initialised = false;
    }
    for (int* end : {&wakeRead, &wakeWrite}) {
        if (*end >= 0) close(*end);
        *end = -1;
    }
    connection = -1;
    xWindow = 0;
    gone = goneTold = filledByHand = false;
    drawnBy.clear();
}

bool WindowSurface::pollEvent(SDL_Event& event) {
    if (window == nullptr) return false;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type != SDL_SYSWMEVENT) return true;
        if (isXDestroyOf(event, xWindow)) gone = true;
    }
    if (!gone && xWindowGone()) gone = true;
    if (!gone || goneTold) return false;
    goneTold = true;
    event = SDL_Event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    return true;
}

bool WindowSurface::waitEvent(SDL_Event& event, unsigned timeoutMs) {
    if (window == nullptr) return false;
    if (connection < 0) return SDL_WaitEventTimeout(&event, static_cast<int>(timeoutMs)) != 0;
    // SDL has read everything the connection held once the queue is empty;
    // anything later makes the descriptor readable.
    if (pollEvent(event)) return true;
    pollfd ready[2] = {{connection, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    if (poll(ready, 2, static_cast<int>(timeoutMs)) > 0 && ready[1].revents != 0) {
        char bytes[64];
        while (read(wakeRead, bytes, sizeof bytes) > 0) {
        }
    }
    return pollEvent(event);
}

void WindowSurface::wakeWaitingThread() {
    if (wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = write(wakeWrite, &byte, 1);  // a full pipe wakes as well
        return;
    }
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
}

void WindowSurface::draw(const ScreenModel& model, bool blinkLit) {
    if (renderer == nullptr || gone) return;
    composeFrame(model, blinkLit, frame.data());
    SDL_UpdateTexture(texture, nullptr, frame.data(), screenWidth * 3);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
}

void WindowSurface::present() {
    if (renderer != nullptr && !gone) SDL_RenderPresent(renderer);
}

bool WindowSurface::readBack(std::vector<std::uint8_t>& rgb, int& width, int& height) {
    if (renderer == nullptr || gone) return false;
    // The viewport in the window's pixels; read before the present.
    SDL_Rect viewport{};
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    width = static_cast<int>(viewport.w * scaleX + 0.5f);
    height = static_cast<int>(viewport.h * scaleY + 0.5f);
    rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
    SDL_RenderPresent(renderer);
    return read;
}

void WindowSurface::toggleFullScreen() {
    if (window == nullptr || gone) return;
    // Without a window manager nobody acts on SDL's request for full screen
    // (the window would keep its size while SDL draws for the whole
    // display): the window itself then covers the display, and goes back.
    if (filledByHand || (connection >= 0 && !fullScreen() && !xWindowManagerRunning())) {
        if (filledByHand) {
            SDL_SetWindowSize(window, windowed.w, windowed.h);
            SDL_SetWindowPosition(window, windowed.x, windowed.y);
            filledByHand = false;
            return;
        }
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &display) != 0) return;
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.w, &windowed.h);
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
        filledByHand = true;
        return;
    }
    SDL_SetWindowFullscreen(window, fullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool WindowSurface::fullScreen() const {
    return window != nullptr && (filledByHand || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

void WindowSurface::hide() {
    if (window != nullptr && !gone) SDL_HideWindow(window);
}

std::uint64_t WindowSurface::ticksMs() { return SDL_GetTicks64(); }

double WindowSurface::preciseMs() {
    return 1000.0 * static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace tarvenox

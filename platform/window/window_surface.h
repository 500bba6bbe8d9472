// SPDX-License-Identifier: MIT
#pragma once
// The SDL side of the window: the window, its renderer and the frame's
// texture. Made, used and destroyed on the window's own thread only (SDL
// wants its video calls and event pumping on the thread that made the
// window).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen/screen_model.h"
#include "platform/window/window_x_connection.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace tarvenox {

struct WindowSurfaceOptions {
    int scale = 0;             // 0: the scale setting, else the largest that fits the desktop
    std::string scaleSetting;  // TARVENOX_SCALE
    std::string videoDriver;   // SDL_VIDEODRIVER as the user asked for it
    DisplayLostHandler onLost = nullptr;  // the display's connection lost (X)
    void* lostContext = nullptr;
};

class WindowSurface {
public:
    // Starts SDL's video and shows the window. False with a reason; warning:
    // a line about a bad scale setting, for the caller to write. After a
    // failure, destroy() undoes what was made.
    bool create(const WindowSurfaceOptions& options, std::string& whyNot, std::string& warning);
    // Closes the window, gives Xlib its handlers back and quits SDL's video;
    // nothing when nothing is made, so it may come twice.
    void destroy();

    // The next queued event; false when there is none. Never waits. A window
    // that another client destroyed comes as SDL's close event.
    bool pollEvent(SDL_Event& event);
    // The next event, waiting for it at most timeoutMs; false when none came
    // (or the wait was woken). Sleeps on the display's connection, so an idle
    // window costs no wake-ups.
    bool waitEvent(SDL_Event& event, unsigned timeoutMs);
    // From any thread, while the surface is made: ends the window thread's
    // waitEvent at once, or its next one. On X through a pipe of the
    // window's own, never through the display: a wake-up sent to the server
    // on another connection could reach it after the window was destroyed.
    void wakeWaitingThread();
    // Composes the model into the renderer's back buffer.
    void draw(const ScreenModel& model, bool blinkLit);
    // Nothing once another client destroyed the window.
    void present();
    // The drawn picture read back in the window's pixels (RGB, 3 bytes a
    // pixel), then presented. False when it cannot be read.
    bool readBack(std::vector<std::uint8_t>& rgb, int& width, int& height);

    // Without a window manager the window covers the display itself, and
    // goes back. toggleFullScreen and hide do nothing once another client
    // destroyed the window.
    void toggleFullScreen();
    bool fullScreen() const;
    void hide();

    int scale() const { return frameScale; }
    // Which renderer draws ("opengl", "software", ...); empty before create.
    const std::string& rendererName() const { return drawnBy; }
    // Milliseconds since SDL started, and a fine clock in milliseconds.
    static std::uint64_t ticksMs();
    static double preciseMs();

private:
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<std::uint8_t> frame;
    int frameScale = 1;
    bool initialised = false;
    std::string drawnBy;
    // On X: the display's connection, the wake-up pipe and the window's id.
    int connection = -1;
    int wakeRead = -1, wakeWrite = -1;
    unsigned long xWindow = 0;
    bool gone = false;  // destroyed by another client: nothing more is drawn
    bool goneTold = false;
    // Full screen made by hand (no window manager) and the window's place before.
    bool filledByHand = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed;
};

}  // namespace tarvenox

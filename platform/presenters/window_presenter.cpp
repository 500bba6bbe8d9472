#include "platform/presenters/window_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/keyboard/type_ahead.h"
#include "platform/machine/frame_clock.h"
#include "platform/machine/stop.h"
#include "platform/presenters/open_presenter.h"
#include "platform/presenters/quiet_standard_error.h"
#include "platform/presenters/window_copy.h"
#include "platform/presenters/window_scale.h"
#include "platform/screen/compose.h"
#include "platform/screen/screen_model.h"

namespace tarvenox {

namespace {

constexpr int framesPerSecond = 60;
// A service call sooner than this after the last frame presents nothing new,
// whoever called it.
constexpr double minimumFrameGapMs = 1000.0 / framesPerSecond - 4;
// Where a frame is dear (a renderer without a graphics card), frames come
// less often, so that presenting takes at most this share of the time and
// the timed loops keep the rest.
constexpr double mostPresentingShare = 0.1;

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// SDL's own log stays unwritten: what goes wrong reaches the program's
// message through SDL_GetError.
void dropSdlLog(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

std::unique_ptr<WindowPresenter> WindowPresenter::open(const Options& options, std::string& whyNot) {
    std::unique_ptr<WindowPresenter> presenter(new WindowPresenter);
    std::string warning;
    bool made;
    {
        // Xlib, libwayland and the GL drivers write to standard error
        // directly while SDL looks for a display and makes the window.
        const QuietStandardError quiet;
        made = presenter->create(options, whyNot, warning);
        if (!made) presenter->shutdown();
    }
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    if (!made) return nullptr;
    return presenter;
}

bool WindowPresenter::create(const Options& options, std::string& whyNot, std::string& warning) {
    copyFolder = options.copyFolder;
    SDL_LogSetOutputFunction(&dropSdlLog, nullptr);
    // SIGINT and SIGTERM belong to the program's own handlers, which turn
    // them into STOP; SDL would make them quit events instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Never a present that waits for the display inside the timed loops.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = sdlError("SDL cannot start its video");
        return false;
    }
    initialised = true;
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
    frameScale = options.scale > 0 ? options.scale : chooseScale(options.scaleSetting.c_str(), fitting, warning);
    const bool defaultScale = options.scale <= 0 && options.scaleSetting.empty();

    window = SDL_CreateWindow("TARVENOX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screenWidth * frameScale,
                              screenHeight * frameScale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        whyNot = sdlError("SDL cannot open a window");
        return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        whyNot = sdlError("SDL cannot draw into the window");
        return false;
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

    if (options.frameClock) {
        if (!startFrameClock(framesPerSecond)) {
            whyNot = std::string("no frame clock: ") + std::strerror(errno);
            return false;
        }
        clockStarted = true;
    }
    presentNow(blinkLitAt(SDL_GetTicks64()));
    frameCostMs = 0;  // the first frame also pays for setting the renderer up
    return true;
}

WindowPresenter::~WindowPresenter() { shutdown(); }

void WindowPresenter::shutdown() {
    if (clockStarted) {
        stopFrameClock();
        clockStarted = false;
    }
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
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        initialised = false;
    }
}

void WindowPresenter::service() {
    if (window == nullptr) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) apply(translateWindowEvent(event));
    if (isClosed) return;
    const std::uint64_t now = SDL_GetTicks64();
    const bool lit = blinkLitAt(now);
    const bool changed = needsRedraw || lit != shownLit || screenModel().version != shownVersion;
    const double gap = std::max(minimumFrameGapMs, frameCostMs / mostPresentingShare);
    if (changed && static_cast<double>(now - lastPresentMs) >= gap) presentNow(lit);
}

void WindowPresenter::apply(const WindowAction& action) {
    switch (action.kind) {
        case WindowAction::Kind::none: break;
        case WindowAction::Kind::keys:
            if (!keysEnabled || isClosed) break;
            for (const KeyText& key : action.keys) pushKey(key);
            break;
        case WindowAction::Kind::stop: requestStop(); break;
        case WindowAction::Kind::close:
            // The close button and SDL's quit event after it: one STOP.
            if (isClosed) break;
            isClosed = true;
            requestStop();
            if (window != nullptr) SDL_HideWindow(window);
            break;
        case WindowAction::Kind::toggleFullScreen:
            if (window != nullptr) {
                SDL_SetWindowFullscreen(window, fullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                needsRedraw = true;
            }
            break;
        case WindowAction::Kind::copyScreen: copyScreen(copyFolder); break;
        case WindowAction::Kind::redraw: needsRedraw = true; break;
    }
}

bool WindowPresenter::fullScreen() const {
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowPresenter::drawFrame(bool blinkLit) {
    const ScreenModel& model = screenModel();
    shownVersion = model.version;
    shownLit = blinkLit;
    composeFrame(model, blinkLit, frame.data());
    SDL_UpdateTexture(texture, nullptr, frame.data(), screenWidth * 3);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
}

void WindowPresenter::presentNow(bool blinkLit) {
    if (renderer == nullptr) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    drawFrame(blinkLit);
    SDL_RenderPresent(renderer);
    needsRedraw = false;
    lastPresentMs = SDL_GetTicks64();
    const double cost = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - start) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    frameCostMs = frameCostMs == 0 ? cost : (3 * frameCostMs + cost) / 4;
}

bool WindowPresenter::readBack(bool blinkLit, std::vector<std::uint8_t>& rgb, int& width, int& height) {
    if (renderer == nullptr) return false;
    drawFrame(blinkLit);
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

std::unique_ptr<Presenter> openWindowPresenter(const Settings& settings, std::string& whyNot) {
    WindowPresenter::Options options;
    options.scaleSetting = settings.scale.value_or("");
    options.videoDriver = settings.videoDriver.value_or("");
    options.copyFolder = settings.capture.value_or("");
    return WindowPresenter::open(options, whyNot);
}

}  // namespace tarvenox

#pragma once
// The screen in an SDL2 window: the composed 640 x 400 frame enlarged by a
// whole number with square pixels, presented when the frame clock says a
// frame is due; keys from the window's keyboard go to pushKey.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine/presenter.h"
#include "platform/presenters/window_keys.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace tarvenox {

// Blinking dots are lit for this long, then dark for as long.
constexpr std::uint64_t blinkHalfPeriodMs = 250;
constexpr bool blinkLitAt(std::uint64_t ms) { return (ms / blinkHalfPeriodMs) % 2 == 0; }

class WindowPresenter final : public Presenter {
public:
    struct Options {
        Options() = default;
        Options(int wholeScale, bool ownFrameClock) : scale(wholeScale), frameClock(ownFrameClock) {}
        int scale = 0;           // 0: the scale setting, else the largest that fits the desktop
        bool frameClock = true;  // false: frames only when presentNow is called
        std::string scaleSetting;   // TARVENOX_SCALE
        std::string videoDriver;    // SDL_VIDEODRIVER as the user asked for it
        std::string copyFolder;     // where the COPY key writes (empty: the current folder)
    };

    // nullptr with a reason when SDL cannot open a window.
    static std::unique_ptr<WindowPresenter> open(const Options& options, std::string& whyNot);
    ~WindowPresenter() override;

    void service() override;
    void shutdown() override;
    bool closed() const override { return isClosed; }
    bool providesKeys() const override { return keysEnabled && !isClosed; }
    void setKeysEnabled(bool enabled) override { keysEnabled = enabled; }

    // What the window does with one translated event.
    void apply(const WindowAction& action);
    // Composes the model and presents it at once.
    void presentNow(bool blinkLit);
    // The picture presented for the model, read back from the renderer's
    // viewport in the window's pixels (RGB, 3 bytes a pixel). False when it
    // cannot be read.
    bool readBack(bool blinkLit, std::vector<std::uint8_t>& rgb, int& width, int& height);

    int scale() const { return frameScale; }
    bool fullScreen() const;

private:
    WindowPresenter() = default;
    // warning: a line about a bad scale setting, for the caller to write.
    bool create(const Options& options, std::string& whyNot, std::string& warning);
    void drawFrame(bool blinkLit);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<std::uint8_t> frame;
    int frameScale = 1;
    std::string copyFolder;
    bool keysEnabled = true;
    bool initialised = false;
    bool isClosed = false;
    bool clockStarted = false;
    bool needsRedraw = true;
    bool shownLit = true;
    std::uint64_t shownVersion = 0;
    std::uint64_t lastPresentMs = 0;
    double frameCostMs = 0;  // compose and present, smoothed
};

}  // namespace tarvenox

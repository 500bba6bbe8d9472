// SPDX-License-Identifier: MIT
#pragma once
// The screen in a text terminal (also over SSH): the alternate screen with
// the cursor hidden, each of the 80 x 25 cells drawn as one terminal cell
// (terminal_cells.h), redrawn where it changed when the frame clock says a
// frame is due; keys from the terminal in raw mode go to pushKey, Ctrl+\ to
// requestStop. Every way out puts the terminal back as it was.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/keyboard/terminal_key_decoder.h"
#include "platform/machine/presenter.h"
#include "platform/machine/settings.h"
#include "platform/machine/signal_flag.h"
#include "platform/terminal/terminal_cells.h"
#include "platform/terminal/terminal_frame.h"

namespace tarvenox {

class TerminalPresenter final : public Presenter {
public:
    struct Options {
        int outputFd = 1;
        int inputFd = 0;  // keys from here when it is a terminal; -1: none
        TerminalStyle style{};
        bool frameClock = true;  // false: frames only when service is called
        std::string term;        // TERM: "dumb" cannot place the cursor
    };

    // nullptr with a reason when the output is not a usable terminal (or no
    // frame clock can be had). Takes the terminal: raw mode on the input,
    // the alternate screen, the resize handler; the user's lines are kept
    // until it gives the terminal back (tellUser).
    static std::unique_ptr<TerminalPresenter> open(const Options& options, std::string& whyNot);
    ~TerminalPresenter() override;

    // A terminal that went away (a hang-up) makes it closed, and a STOP.
    void service() override;
    // Idempotent, and safe enough for a crash handler: the restoring bytes
    // are prepared, written with write(2), then tcsetattr.
    void shutdown() override;
    bool closed() const override { return hungUp_; }
    bool providesKeys() const override { return readsKeys_ && keysEnabled_ && !hungUp_; }
    void setKeysEnabled(bool enabled) override { keysEnabled_ = enabled; }
    // Job control: the main screen back with the cursor shown; then the
    // alternate screen again and everything redrawn, once the process is in
    // the terminal's foreground. Async-signal-safe (write(2) only).
    void suspend() override;
    void resume() override;

    // A frame now, whatever the clock says (tests, benchmarks).
    void drawNow();

private:
    explicit TerminalPresenter(const Options& options);
    void checkSize();
    void drawFrame();
    void showNotice();
    bool writeOut(const std::string& bytes);

    Options options_;
    CellRenderer renderer_;
    TerminalFrameWriter writer_;
    TerminalKeyDecoder decoder_;
    std::unique_ptr<TerminalGrid> want_;
    std::unique_ptr<TerminalFrameWriter::Touched> touched_;
    // The model as last drawn, to find the cells that changed.
    std::unique_ptr<TextPlane> lastText_;
    std::unique_ptr<GraphicsPlane> lastPage_;
    int lastMode_ = -1;
    std::uint64_t lastVersion_ = 0;
    bool fullRedraw_ = true;
    std::uint64_t lastFrameMs_ = 0;
    int columns_ = 0, rows_ = 0;
    bool tooSmall_ = false;
    bool noticeWaits_ = false;  // the notice shown says the program waits for a key
    bool cursorShown_ = false;
    int cursorRow_ = 0, cursorColumn_ = 0;

    SignalFlag active_ = 0;
    SignalFlag suspended_ = 0;  // stopped, or continued in the background
    bool readsKeys_ = false;
    bool keysEnabled_ = true;
    bool hungUp_ = false;
    bool outputBroken_ = false;
    bool clockStarted_ = false;
};

// The notice shown while the terminal is smaller than the screen, each line
// cut to the width; waitsForKey: a second line says the program waits for a
// key (the closing prompt, which the notice hides).
std::string smallTerminalNotice(int columns, int rows, bool waitsForKey = false);

// The program's terminal presenter on standard input and output, in the
// style the settings ask for; nullptr with a reason when they are not a
// usable terminal. Takes the terminal as open does.
std::unique_ptr<Presenter> openTerminalPresenter(const Settings& settings, std::string& whyNot);

}  // namespace tarvenox

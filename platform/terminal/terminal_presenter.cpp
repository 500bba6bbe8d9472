// SPDX-License-Identifier: MIT
#include "platform/terminal/terminal_presenter.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/keyboard/terminal_key_pump.h"
#include "platform/keyboard/terminal_raw_mode.h"
#include "platform/machine/any_key_wait.h"
#include "platform/machine/frame_clock.h"
#include "platform/machine/stop.h"
#include "platform/machine/streams.h"
#include "platform/machine/user_messages.h"
#include "platform/screen/screen_model.h"
#include "platform/terminal/terminal_detection.h"

namespace tarvenox {

namespace {

constexpr int framesPerSecond = 60;
// A service call sooner than this after the last frame draws nothing new.
constexpr std::uint64_t minimumFrameGapMs = 1000 / framesPerSecond - 4;

// Alternate screen, cursor hidden, no wrap at the last column (so row 25,
// column 80 can be written without a scroll), default attributes, cleared.
constexpr char enterSequence[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
// Attributes off, screen cleared (a console without an alternate screen is
// then empty rather than full of the program), wrap on, cursor shown, main
// screen back.
constexpr char restoreSequence[] = "\x1b[0m\x1b[H\x1b[2J\x1b[?7h\x1b[?25h\x1b[?1049l";

SignalFlag resized = 0;
struct sigaction previousWinch {};
bool winchInstalled = false;

void onResize(int) { resized = 1; }

void installResizeHandler() {
    if (winchInstalled) return;
    struct sigaction action {};
    action.sa_handler = onResize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGWINCH, &action, &previousWinch) == 0) winchInstalled = true;
}

void removeResizeHandler() {
    if (!winchInstalled) return;
    sigaction(SIGWINCH, &previousWinch, nullptr);
    winchInstalled = false;
}

bool sameCell(const TextCell& a, const TextCell& b) {
    return a.character == b.character && a.half == b.half && a.colour == b.colour && a.blink == b.blink &&
           a.reverse == b.reverse;
}

}  // namespace

std::string smallTerminalNotice(int columns, int rows, bool waitsForKey) {
    char text[96];
    std::snprintf(text, sizeof text, "Enlarge the window to 80 x 25 or more (now %d x %d)", columns, rows);
    const auto cut = [columns](std::string line) {
        if (columns > 0 && line.size() > static_cast<std::size_t>(columns)) line.resize(columns);
        return line;
    };
    std::string notice = cut(text);
    if (waitsForKey) notice += "\r\n" + cut("The program waits: press any key to end it");
    return notice;
}

TerminalPresenter::TerminalPresenter(const Options& options)
    : options_(options),
      renderer_(options.style),
      writer_(options.style.depth),
      want_(std::make_unique<TerminalGrid>()),
      touched_(std::make_unique<TerminalFrameWriter::Touched>()),
      lastText_(std::make_unique<TextPlane>()),
      lastPage_(std::make_unique<GraphicsPlane>()) {}

std::unique_ptr<TerminalPresenter> TerminalPresenter::open(const Options& options, std::string& whyNot) {
    if (!isatty(options.outputFd)) {
        whyNot = "standard output is not a terminal";
        return nullptr;
    }
    if (options.term == "dumb") {
        whyNot = "TERM=dumb cannot place the cursor";
        return nullptr;
    }
    std::unique_ptr<TerminalPresenter> presenter(new TerminalPresenter(options));
    // Whatever was printed before stays on the main screen.
    std::fflush(stdout);
    if (options.inputFd >= 0 && isatty(options.inputFd) && enterTerminalRawMode(options.inputFd))
        presenter->readsKeys_ = true;
    installResizeHandler();
    writeAll(options.outputFd, enterSequence, sizeof enterSequence - 1);
    presenter->active_ = 1;
    setTerminalCovered(true);
    if (options.frameClock) {
        if (!startFrameClock(framesPerSecond)) {
            whyNot = std::string("no frame clock: ") + std::strerror(errno);
            presenter->shutdown();
            return nullptr;
        }
        presenter->clockStarted_ = true;
    }
    resized = 0;
    presenter->checkSize();
    return presenter;
}

std::unique_ptr<Presenter> openTerminalPresenter(const Settings& settings, std::string& whyNot) {
    TerminalPresenter::Options options;
    options.style = terminalStyleFor(settingText(settings.noColour), settingText(settings.colourTerm),
                                     settingText(settings.term));
    options.term = settings.term.value_or("");
    return TerminalPresenter::open(options, whyNot);
}

TerminalPresenter::~TerminalPresenter() { shutdown(); }

void TerminalPresenter::shutdown() {
    if (!active_) return;
    active_ = 0;
    // The terminal first: on the crash path nothing after this may matter.
    // Stopped or in the background the shell's screen is shown: nothing on it.
    if (!outputBroken_ && !suspended_ && !inBackgroundOf(options_.outputFd))
        writeAll(options_.outputFd, restoreSequence, sizeof restoreSequence - 1);
    if (readsKeys_) leaveTerminalRawMode();
    setTerminalCovered(false);
    removeResizeHandler();
    if (clockStarted_) {
        stopFrameClock();
        clockStarted_ = false;
    }
}

void TerminalPresenter::suspend() {
    if (!active_ || suspended_) return;
    suspended_ = 1;
    if (!outputBroken_) writeAll(options_.outputFd, restoreSequence, sizeof restoreSequence - 1);
}

void TerminalPresenter::resume() {
    if (!active_) return;
    // In the background the terminal stays the shell's until a later continue.
    if (tcgetpgrp(options_.outputFd) != getpgrp()) return;
    suspended_ = 0;
    if (!outputBroken_) writeAll(options_.outputFd, enterSequence, sizeof enterSequence - 1);
    // The size may have changed meanwhile; either way all is drawn again.
    resized = 1;
}

void TerminalPresenter::checkSize() {
    struct winsize size {};
    if (ioctl(options_.outputFd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        columns_ = size.ws_col;
        rows_ = size.ws_row;
    } else {
        // A terminal that does not tell its size is taken to be large enough.
        columns_ = textColumns;
        rows_ = textRows;
    }
    tooSmall_ = columns_ < textColumns || rows_ < textRows;
    // After any change of size the terminal may have moved or cut what it
    // showed: everything again.
    std::string out = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    noticeWaits_ = anyKeyWait();
    if (tooSmall_) out += smallTerminalNotice(columns_, rows_, noticeWaits_);
    cursorShown_ = false;
    writeOut(out);
    writer_.forget();
    fullRedraw_ = true;
}

void TerminalPresenter::service() {
    if (!active_ || suspended_) return;
    if (readsKeys_ && !hungUp_ && !pumpTerminalKeys(options_.inputFd, decoder_, keysEnabled_)) {
        // The terminal went away: nobody can answer any more.
        hungUp_ = true;
        requestStop();
    }
    // The closing prompt's wait began or ended: the notice says it.
    if (resized || (tooSmall_ && noticeWaits_ != anyKeyWait())) {
        resized = 0;
        checkSize();
    }
    if (tooSmall_ || outputBroken_) return;
    if (!fullRedraw_ && screenModel().version == lastVersion_) return;
    const std::uint64_t now = monotonicMilliseconds();
    if (now - lastFrameMs_ < minimumFrameGapMs) return;
    lastFrameMs_ = now;
    drawFrame();
}

void TerminalPresenter::drawNow() {
    if (!active_ || suspended_) return;
    if (resized) {
        resized = 0;
        checkSize();
    }
    if (tooSmall_ || outputBroken_) return;
    lastFrameMs_ = monotonicMilliseconds();
    drawFrame();
}

void TerminalPresenter::drawFrame() {
    const ScreenModel& model = screenModel();
    lastVersion_ = model.version;
    const bool mode87 = model.mode == 87;
    const TextPlane& text = mode87 ? model.drawnText : model.text;
    const GraphicsPlane& page = model.shownPage();
    if (model.mode != lastMode_) fullRedraw_ = true;
    if (fullRedraw_) renderer_.usePalette(model.palette);

    // Which bands of 16 pixel rows changed. The cell rule looks half a cell
    // into the bands above and below, so a band is redone when a neighbour
    // changed too.
    bool bandChanged[textRows];
    for (int r = 0; r < textRows; ++r) {
        const std::size_t offset = static_cast<std::size_t>(r) * cellHeight * screenWidth;
        const std::size_t length = static_cast<std::size_t>(cellHeight) * screenWidth;
        bandChanged[r] = fullRedraw_ || std::memcmp(page.data() + offset, lastPage_->data() + offset, length) != 0;
        if (bandChanged[r]) std::memcpy(lastPage_->data() + offset, page.data() + offset, length);
    }
    for (int r = 0; r < textRows; ++r) {
        const bool redoBand = bandChanged[r] || (r > 0 && bandChanged[r - 1]) || (r + 1 < textRows && bandChanged[r + 1]);
        bool cellChanged[textColumns];
        for (int c = 0; c < textColumns; ++c)
            cellChanged[c] = redoBand || !sameCell(text[r][c], (*lastText_)[r][c]);
        // Both halves of a double-width character go together.
        for (int c = 0; c + 1 < textColumns; ++c) {
            const bool pair = text[r][c].half == CellHalf::left || (*lastText_)[r][c].half == CellHalf::left;
            if (pair && (cellChanged[c] || cellChanged[c + 1])) cellChanged[c] = cellChanged[c + 1] = true;
        }
        for (int c = 0; c < textColumns; ++c) {
            if (cellChanged[c]) (*want_)[r][c] = renderer_.cellAt(model, r, c);
            (*touched_)[r][c] = cellChanged[c];
        }
        (*lastText_)[r] = text[r];
    }
    lastMode_ = model.mode;
    fullRedraw_ = false;

    std::string out;
    writer_.update(*want_, out, touched_.get());
    // The text cursor, when the program shows it (it hides it at start-up).
    const bool cursorWanted = model.cursor.visible && !mode87;
    const int cursorColumn = model.cursor.column > textColumns ? textColumns : model.cursor.column;
    if (cursorWanted && (!out.empty() || !cursorShown_ || cursorRow_ != model.cursor.row ||
                         cursorColumn_ != cursorColumn)) {
        char move[24];
        std::snprintf(move, sizeof move, "\x1b[%d;%dH\x1b[?25h", model.cursor.row, cursorColumn);
        out += move;
        cursorShown_ = true;
        cursorRow_ = model.cursor.row;
        cursorColumn_ = cursorColumn;
    } else if (!cursorWanted && cursorShown_) {
        out += "\x1b[?25l";
        cursorShown_ = false;
    }
    writeOut(out);
}

bool TerminalPresenter::writeOut(const std::string& bytes) {
    // A terminal that is gone (or nobody reads after a stop) gets no more.
    if (!outputBroken_ && !writeAll(options_.outputFd, bytes.data(), bytes.size())) outputBroken_ = true;
    return !outputBroken_;
}

}  // namespace tarvenox

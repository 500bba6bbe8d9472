// SPDX-License-Identifier: MIT
// The screen operations: argument rules first (an error changes nothing),
// then the change to the screen model. Each entry here is kept out of line so
// that the return address it reports with an error is the caller's place
// (locate and setColor are inlined, screen_operations.h).
#include "platform/screen/screen_operations.h"

#include "platform/arith/arithmetic.h"
#include "platform/machine/failure.h"
#include "platform/machine/presenter.h"
#include "platform/screen/drawing.h"
#include "platform/screen/ink_store.h"
#include "platform/screen/screen_model.h"
#include "platform/screen/text_writer.h"

#define TARVENOX_ENTRY __attribute__((noinline))
// Read only on an error's way: the page cannot give a return address, and
// asking for one there ends the program.
#define TARVENOX_CALLER __builtin_return_address(0)

namespace tarvenox {
namespace {

using screen::low8;

[[noreturn]] void argumentError(const void* caller) { raiseError(argumentOutOfRange, caller); }

// A single corner becomes the nearest integer, ties to even; it must lie in
// the 16-bit range, -32768.5 <= v < 32767.5, read from its bits (no NaN
// passes). Checked here so the error names the program's place.
bool fitsInt16(Single value) {
    constexpr std::uint32_t lowestMagnitude = 0x47000080u;  // 32768.5
    constexpr std::uint32_t highestBits = 0x46FFFF00u;      // 32767.5
    const std::uint32_t magnitude = value.bits & 0x7FFFFFFFu;
    return (value.bits >> 31) != 0 ? magnitude <= lowestMagnitude : value.bits < highestBits;
}

void setInk(ScreenModel& model, int foreground, int background) {
    storeInk(model, foreground, background);
}

void changed(ScreenModel& model) { ++model.version; }

}  // namespace

void screen::argumentFailure() {
    servicePresenter();
    raiseError(argumentOutOfRange, TARVENOX_CALLER);
}

TARVENOX_ENTRY void setScreenMode(OptionalArgument mode, OptionalArgument colourCodeRange,
                                  OptionalArgument activePage, OptionalArgument displayPage,
                                  OptionalArgument keepSwitch) {
    servicePresenter();
    ScreenModel& model = screenModel();
    const int newMode = mode ? low8(*mode) : (model.mode != 0 ? model.mode : 88);
    if (newMode != 87 && newMode != 88) argumentError(TARVENOX_CALLER);
    if (colourCodeRange && low8(*colourCodeRange) > 3) argumentError(TARVENOX_CALLER);
    const int active = activePage ? static_cast<std::uint16_t>(*activePage) : 0;
    const int display = displayPage ? static_cast<std::uint16_t>(*displayPage) : 0;
    if (active > 1 || display > 1) argumentError(TARVENOX_CALLER);
    const int keep = keepSwitch ? low8(*keepSwitch) : 0;
    if (keep > 1) argumentError(TARVENOX_CALLER);

    const bool modeChanges = newMode != model.mode;
    model.mode = newMode;
    model.palette = defaultGraphicsPalette;
    model.activePage = active;
    model.displayPage = display;
    setInk(model, model.foreground & 15, 0);
    if (modeChanges) {
        // The record of mode 87 starts afresh with the mode.
        for (auto& row : model.drawnText) row.fill(TextCell{});
        for (auto& row : model.drawnColours) row.fill(DrawnColours{});
        if (keep == 0) {
            for (auto& row : model.text) row.fill(TextCell{});
            for (auto& page : model.pages) clearPlane(page);
            ++model.pagesVersion;
            model.cursor.row = 1;
            model.cursor.column = 1;
        }
    }
    changed(model);
}

TARVENOX_ENTRY void setCursorVisible(std::int16_t visible) {
    servicePresenter();
    if (low8(visible) > 1) argumentError(TARVENOX_CALLER);
    ScreenModel& model = screenModel();
    const bool shown = low8(visible) == 1;
    if (model.cursor.visible != shown) {
        model.cursor.visible = shown;
        changed(model);
    }
}

TARVENOX_ENTRY void clearScreen() {
    servicePresenter();
    ScreenModel& model = screenModel();
    clearTextCells(model);
    clearPlane(pageToDraw(model));
    model.cursor.row = 1;
    model.cursor.column = 1;
    changed(model);
}

// The writers serve a due presenter on a path of their own, so that the
// common path makes no call and saves no registers; they count the change
// first, so that the general writer is their last step, a jump.
namespace {

[[gnu::noinline]] void writeTextServing(std::string_view shiftJis) {
    runPresenter();
    if (shiftJis.empty()) return;
    ScreenModel& model = screenModel();
    changed(model);
    writeCharacters(model, shiftJis);
}

[[gnu::noinline]] void printTextServing(std::string_view shiftJis) {
    runPresenter();
    ScreenModel& model = screenModel();
    changed(model);
    writeCharactersAndLineEnd(model, shiftJis);
}

}  // namespace

TARVENOX_ENTRY void writeText(std::string_view shiftJis) {
    if (peekFlag(presenterDue)) [[unlikely]]
        return writeTextServing(shiftJis);
    if (shiftJis.empty()) return;
    ScreenModel& model = screenModel();
    changed(model);
    if (!writeWithinRow(model, shiftJis)) [[unlikely]]
        writeCharacters(model, shiftJis);
}

TARVENOX_ENTRY void lineEnd() {
    servicePresenter();
    ScreenModel& model = screenModel();
    makeLineEnd(model);
    changed(model);
}

void screen::printTextGeneral(std::string_view shiftJis) {
    if (peekFlag(presenterDue)) [[unlikely]]
        return printTextServing(shiftJis);
    ScreenModel& model = screenModel();
    changed(model);
    if (writeWithinRow(model, shiftJis)) [[likely]]
        makeLineEnd(model);
    else
        writeCharactersAndLineEnd(model, shiftJis);
}

TARVENOX_ENTRY void drawBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t colour,
                            std::int16_t style) {
    servicePresenter();
    if (low8(colour) > 15) argumentError(TARVENOX_CALLER);
    ScreenModel& model = screenModel();
    drawBoxOutline(model, x1, y1, x2, y2, low8(colour), static_cast<std::uint16_t>(style));
    changed(model);
}

TARVENOX_ENTRY void drawBox(std::int16_t x1, std::int16_t y1, Single x2, Single y2, std::int16_t colour,
                            std::int16_t style) {
    servicePresenter();
    if (!fitsInt16(x2) || !fitsInt16(y2)) raiseError(overflowError, TARVENOX_CALLER);
    if (low8(colour) > 15) argumentError(TARVENOX_CALLER);
    const int right = roundToInt16(load(x2));
    const int bottom = roundToInt16(load(y2));
    ScreenModel& model = screenModel();
    drawBoxOutline(model, x1, y1, right, bottom, low8(colour), static_cast<std::uint16_t>(style));
    changed(model);
}

TARVENOX_ENTRY void fillBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t colour) {
    servicePresenter();
    if (low8(colour) > 15) argumentError(TARVENOX_CALLER);
    ScreenModel& model = screenModel();
    fillRectangle(model, x1, y1, x2, y2, low8(colour));
    changed(model);
}

TARVENOX_ENTRY void fillBox(std::int16_t x1, std::int16_t y1, Single x2, Single y2, std::int16_t colour) {
    servicePresenter();
    if (!fitsInt16(x2) || !fitsInt16(y2)) raiseError(overflowError, TARVENOX_CALLER);
    if (low8(colour) > 15) argumentError(TARVENOX_CALLER);
    const int right = roundToInt16(load(x2));
    const int bottom = roundToInt16(load(y2));
    ScreenModel& model = screenModel();
    fillRectangle(model, x1, y1, right, bottom, low8(colour));
    changed(model);
}

}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/window/window_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/keyboard/text_keys.h"
#include "platform/window/window_scale.h"

namespace tarvenox {
namespace {

using Kind = WindowAction::Kind;

// Builds a key press as SDL would deliver it, with all other fields zero. The symbol is looked up
// from the scancode, so the translation can go by the place of the key or by its meaning; a
// non-zero repeat marks a key being held.
SDL_Event keyDown(SDL_Scancode scancode, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = mod;
    return event;
}

// The key that gives @ without Shift, as on Japanese keyboards.
SDL_Event atKey(SDL_Scancode scancode, Uint16 mod) {
    SDL_Event event = keyDown(scancode, mod);
    event.key.keysym.sym = SDLK_AT;
    return event;
}

// The copy stops one byte short of the buffer and the event starts zeroed, so the text stays
// terminated. Longer text would be cut by bytes, perhaps inside a character, so keep the samples
// short.
SDL_Event textInput(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}

// Sets only the kind of window event; its data fields stay zero, so a case cannot depend on a size
// or position.
SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    return event;
}

// Turns an action into text, so that one comparison covers the kind and every key, and a failure
// prints the bytes. A key of the two bytes 0x91 and 0xAA reads " [145,170]" after the number of
// the kind. The brackets keep two single-byte keys distinct from one key of two bytes.
std::string describe(const WindowAction& action) {
    std::string text = std::to_string(static_cast<int>(action.kind));
    for (const KeyText& key : action.keys) {
        text += " [";
        for (int i = 0; i < key.length; ++i) text += (i ? "," : "") + std::to_string(key.bytes[i]);
        text += "]";
    }
    return text;
}

struct Case {
    const char* name;
    SDL_Event event;
    WindowAction expected;
};

// This and the next three helpers keep the expected column short: several keys in order, one key,
// one extended code, or a kind that carries no keys.
WindowAction keys(std::vector<KeyText> k) { return {Kind::keys, std::move(k)}; }
WindowAction key(KeyText k) { return keys({k}); }
WindowAction ext(std::uint8_t code) { return key(extendedKey(code)); }
WindowAction only(Kind kind) { return {kind, {}}; }
// Expected wherever an event is to be ignored: kind and keys must both equal those of a default
// action.
const WindowAction nothing{};

TEST(WindowKeys, TranslateAsThePc98KeyboardDoes) {
    // The codes run in blocks: f1 to f10 are 59 to 68, 25 more with SHIFT (84 to 93) and 35 more
    // with CTRL (94 to 103). VF1 and VF2 go up by 2 and 4, from 133 to 135 and 137, but VF3 to VF5
    // by 3 and 6, from 212 to 215 and 218. CTRL with a letter gives its place in the alphabet, so
    // Z is 26. A plain letter gives nothing on its key press, or it would count twice once its
    // text event arrives.
    const Case cases[] = {
        {"Return", keyDown(SDL_SCANCODE_RETURN), key(singleKey(13))},
        {"keypad Enter", keyDown(SDL_SCANCODE_KP_ENTER), key(singleKey(13))},
        {"Escape", keyDown(SDL_SCANCODE_ESCAPE), key(singleKey(27))},
        {"held Escape repeats", keyDown(SDL_SCANCODE_ESCAPE, KMOD_NONE, 1), key(singleKey(27))},
        {"Backspace", keyDown(SDL_SCANCODE_BACKSPACE), key(singleKey(8))},
        {"Tab", keyDown(SDL_SCANCODE_TAB), key(singleKey(9))},
        {"Ctrl+C is an ordinary key", keyDown(SDL_SCANCODE_C, KMOD_LCTRL), key(singleKey(3))},
        {"Ctrl+A", keyDown(SDL_SCANCODE_A, KMOD_RCTRL), key(singleKey(1))},
        {"Ctrl+Shift+Z", keyDown(SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT), key(singleKey(26))},
        {"Ctrl+Space is NUL", keyDown(SDL_SCANCODE_SPACE, KMOD_LCTRL), ext(3)},
        {"Ctrl+@ is NUL", keyDown(SDL_SCANCODE_2, KMOD_LCTRL | KMOD_LSHIFT), ext(3)},
        {"Ctrl+@ on a Japanese layout", atKey(SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL), ext(3)},
        {"@ alone is text", atKey(SDL_SCANCODE_LEFTBRACKET, KMOD_NONE), nothing},
        {"AltGr letter is text, not control", keyDown(SDL_SCANCODE_Q, KMOD_RCTRL | KMOD_RALT), nothing},
        {"letter key: its text event carries it", keyDown(SDL_SCANCODE_A), nothing},
        {"space key: likewise", keyDown(SDL_SCANCODE_SPACE), nothing},
        {"f1", keyDown(SDL_SCANCODE_F1), ext(59)},
        {"f10", keyDown(SDL_SCANCODE_F10), ext(68)},
        {"SHIFT+f1", keyDown(SDL_SCANCODE_F1, KMOD_LSHIFT), ext(84)},
        {"SHIFT+f10", keyDown(SDL_SCANCODE_F10, KMOD_RSHIFT), ext(93)},
        {"CTRL+f1", keyDown(SDL_SCANCODE_F1, KMOD_LCTRL), ext(94)},
        {"CTRL+f10", keyDown(SDL_SCANCODE_F10, KMOD_LCTRL), ext(103)},
        {"VF1", keyDown(SDL_SCANCODE_F11), ext(133)},
        {"VF2", keyDown(SDL_SCANCODE_F12), ext(134)},
        {"VF3", keyDown(SDL_SCANCODE_F13), ext(212)},
        {"VF4", keyDown(SDL_SCANCODE_F14), ext(213)},
        {"VF5", keyDown(SDL_SCANCODE_F15), ext(214)},
        {"SHIFT+VF1", keyDown(SDL_SCANCODE_F11, KMOD_LSHIFT), ext(135)},
        {"SHIFT+VF2", keyDown(SDL_SCANCODE_F12, KMOD_LSHIFT), ext(136)},
        {"SHIFT+VF3", keyDown(SDL_SCANCODE_F13, KMOD_LSHIFT), ext(215)},
        {"SHIFT+VF5", keyDown(SDL_SCANCODE_F15, KMOD_LSHIFT), ext(217)},
        {"CTRL+VF1", keyDown(SDL_SCANCODE_F11, KMOD_LCTRL), ext(137)},
        {"CTRL+VF2", keyDown(SDL_SCANCODE_F12, KMOD_LCTRL), ext(138)},
        {"CTRL+VF3", keyDown(SDL_SCANCODE_F13, KMOD_LCTRL), ext(218)},
        {"CTRL+VF5", keyDown(SDL_SCANCODE_F15, KMOD_LCTRL), ext(220)},
        {"Page Down is ROLL UP", keyDown(SDL_SCANCODE_PAGEDOWN), ext(81)},
        {"Page Up is ROLL DOWN", keyDown(SDL_SCANCODE_PAGEUP), ext(73)},
        {"INS", keyDown(SDL_SCANCODE_INSERT), ext(82)},
        {"DEL", keyDown(SDL_SCANCODE_DELETE), ext(83)},
        {"up", keyDown(SDL_SCANCODE_UP), ext(72)},
        {"left", keyDown(SDL_SCANCODE_LEFT), ext(75)},
        {"right", keyDown(SDL_SCANCODE_RIGHT), ext(77)},
        {"down", keyDown(SDL_SCANCODE_DOWN), ext(80)},
        {"Home is HOME/CLR", keyDown(SDL_SCANCODE_HOME), ext(71)},
        {"SHIFT+HOME/CLR", keyDown(SDL_SCANCODE_HOME, KMOD_LSHIFT), ext(119)},
        {"End is HELP", keyDown(SDL_SCANCODE_END), ext(79)},
        {"Pause is STOP", keyDown(SDL_SCANCODE_PAUSE), only(Kind::stop)},
        {"Ctrl+Break is STOP", keyDown(SDL_SCANCODE_PAUSE, KMOD_LCTRL), only(Kind::stop)},
        {"PrintScreen is COPY", keyDown(SDL_SCANCODE_PRINTSCREEN), only(Kind::copyScreen)},
        {"held PrintScreen copies once", keyDown(SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, 1), nothing},
        {"Alt+Enter: full screen, no Return", keyDown(SDL_SCANCODE_RETURN, KMOD_LALT), only(Kind::toggleFullScreen)},
        {"Alt+keypad Enter", keyDown(SDL_SCANCODE_KP_ENTER, KMOD_RALT), only(Kind::toggleFullScreen)},
        {"held Alt+Enter toggles once", keyDown(SDL_SCANCODE_RETURN, KMOD_LALT, 1), nothing},
        {"text a", textInput("a"), key(singleKey('a'))},
        {"text space", textInput(" "), key(singleKey(' '))},
        {"text kanji", textInput("測"), key(doubleKey(0x91, 0xAA))},
        {"text half-width katakana", textInput("ｱ"), key(singleKey(0xB1))},
        {"text of several characters, in order", textInput("A中b"),
         keys({singleKey('A'), doubleKey(0x92, 0x86), singleKey('b')})},
        {"text without a Shift-JIS form dropped", textInput("\U0001F600"), nothing},
        {"only the characters with a form kept", textInput("x\U0001F600y"), keys({singleKey('x'), singleKey('y')})},
        {"control characters in text dropped", textInput("\r"), nothing},
        {"close button", windowEvent(SDL_WINDOWEVENT_CLOSE), only(Kind::close)},
        {"exposed window redrawn", windowEvent(SDL_WINDOWEVENT_EXPOSED), only(Kind::redraw)},
        {"resized window redrawn", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), only(Kind::redraw)},
        {"moved window: nothing", windowEvent(SDL_WINDOWEVENT_MOVED), nothing},
    };
    for (const Case& c : cases) {
        // The name goes into the message because all rows share this one line.
        EXPECT_EQ(describe(translateWindowEvent(c.event)), describe(c.expected)) << c.name;
    }
    // Made by hand, as no helper builds this type. It has to give the same kind as the window's
    // close button.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(translateWindowEvent(quit).kind, Kind::close);
    // Only the type differs from a press; the state field still says pressed, so the translation
    // has to go by the type.
    SDL_Event release = keyDown(SDL_SCANCODE_RETURN);
    release.type = SDL_KEYUP;
    EXPECT_EQ(translateWindowEvent(release).kind, Kind::none) << "a key counts once, when pressed";
}

TEST(WindowKeys, ShiftJisTextSplitsIntoKeys) {
    // The literal is split before the b because a hex escape takes every hex digit that follows,
    // and b is one. Joined, it would no longer spell the byte 0xAA and a letter.
    EXPECT_EQ(describe({Kind::keys, shiftJisKeys("a\x91\xAA" "b")}),
              describe(keys({singleKey('a'), doubleKey(0x91, 0xAA), singleKey('b')})));
    EXPECT_TRUE(shiftJisKeys("\x91").empty()) << "a lead byte without its trail byte";
}

TEST(WindowScale, FitsTheUsableArea) {
    // The scale is the smaller of width / 640 and height / 400, rounded down. Here 1920 / 640 is 3
    // but 1040 / 400 is 2.6, so the height decides and gives 2; with 1200 lines both give 3.
    EXPECT_EQ(fittingScale(1920, 1040), 2);
    EXPECT_EQ(fittingScale(1920, 1200), 3);
    EXPECT_EQ(fittingScale(3840, 2100), 5);
    // One pixel short of two screens across: 1279 / 640 rounds down to 1, however much height is
    // left.
    EXPECT_EQ(fittingScale(1279, 2000), 1);
    EXPECT_EQ(fittingScale(320, 200), 1) << "at least 1";
}

// 0: the default, the largest that fits (with the desktop's frame counted),
// the same whether the setting is unset, not understood or too large.
TEST(WindowScale, TakesAWholeNumberThatFitsFromTheSetting) {
    // One row for chooseScale, hiding the Case of the key tests inside this function. A null
    // setting stands for an unset variable, and a scale of 0 leaves the choice to the default.
    struct Case {
        const char* setting;
        int fitting;  // 0: the desktop's size is not known
        int scale;
        const char* warning;  // "": none
    };
    // The rows below borrow its characters through c_str(), so it has to be declared before them
    // and stay unchanged while they are in use.
    const std::string notWhole = "is not a whole number from 1 to 32";
    // The range is checked before the fit: 33 is refused even where the desktop's size is unknown,
    // while 16 and 32 pass there. With a known size, 4 against a fit of 3 is a valid number but
    // too large, and gets the other warning. The whole string has to be the number, so a leading
    // blank or a trailing x spoils it, and a value too long for an integer counts as not
    // understood.
    const Case cases[] = {
        {nullptr, 3, 0, ""},
        {"", 3, 0, ""},
        {"2", 3, 2, ""},
        {"3", 3, 3, ""},
        {"4", 3, 0, "is larger than the screen can show (at most 3)"},
        {"16", 1, 0, "is larger than the screen can show (at most 1)"},
        {"16", 0, 16, ""},
        {"32", 0, 32, ""},
        {"0", 2, 0, notWhole.c_str()},
        {"-2", 2, 0, notWhole.c_str()},
        {"junk", 2, 0, notWhole.c_str()},
        {"2x", 2, 0, notWhole.c_str()},
        {" 2", 2, 0, notWhole.c_str()},
        {"1.5", 2, 0, notWhole.c_str()},
        {"33", 0, 0, notWhole.c_str()},
        {"99999999999999999999", 2, 0, notWhole.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting ? c.setting : "(unset)") + " fitting " + std::to_string(c.fitting));
        // New for each row, so a warning from an earlier row cannot pass for one from this row.
        std::string warning;
        EXPECT_EQ(chooseScale(c.setting, c.fitting, warning), c.scale);
        // An empty text means the call must leave the warning empty. The other branch joins the
        // setting into the expected line, so a row with a null setting may not expect a warning.
        if (*c.warning == '\0')
            EXPECT_EQ(warning, "");
        else
            EXPECT_EQ(warning, std::string("tarvenox: TARVENOX_SCALE=\"") + c.setting + "\" " + c.warning);
    }
}

}  // namespace
}  // namespace tarvenox

// SPDX-License-Identifier: MIT
#include "platform/window/window_keys.h"

#include <string>

#include "platform/keyboard/pc98_keys.h"
#include "platform/keyboard/text_keys.h"

namespace tarvenox {

namespace {

WindowAction keysAction(std::vector<KeyText> keys) {
    if (keys.empty()) return {};
    return {WindowAction::Kind::keys, std::move(keys)};
}

WindowAction keyAction(KeyText key) { return keysAction({key}); }

WindowAction simple(WindowAction::Kind kind) { return {kind, {}}; }

// The programmable keys: F1..F10 are f1..f10, F11..F15 stand for VF1..VF5.
constexpr SDL_Scancode functionKeys[] = {
    SDL_SCANCODE_F1, SDL_SCANCODE_F2,  SDL_SCANCODE_F3,  SDL_SCANCODE_F4,  SDL_SCANCODE_F5,
    SDL_SCANCODE_F6, SDL_SCANCODE_F7,  SDL_SCANCODE_F8,  SDL_SCANCODE_F9,  SDL_SCANCODE_F10,
    SDL_SCANCODE_F11, SDL_SCANCODE_F12, SDL_SCANCODE_F13, SDL_SCANCODE_F14, SDL_SCANCODE_F15,
};

// The editing keys, as the PC-9801 keyboard names them.
struct EditingKey {
    SDL_Scancode scancode;
    std::uint8_t code;
};

constexpr EditingKey editingKeys[] = {
    {SDL_SCANCODE_PAGEDOWN, pc98::rollUpCode}, {SDL_SCANCODE_PAGEUP, pc98::rollDownCode},
    {SDL_SCANCODE_INSERT, pc98::insertCode},   {SDL_SCANCODE_DELETE, pc98::deleteCode},
    {SDL_SCANCODE_UP, pc98::upCode},           {SDL_SCANCODE_LEFT, pc98::leftCode},
    {SDL_SCANCODE_RIGHT, pc98::rightCode},     {SDL_SCANCODE_DOWN, pc98::downCode},
    {SDL_SCANCODE_HOME, pc98::homeCode},       {SDL_SCANCODE_END, pc98::helpCode},  // HELP
};

WindowAction translateKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Scancode scancode = key.keysym.scancode;
    const Uint16 mod = key.keysym.mod;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;

    // Pause, and Ctrl+Break which arrives as Pause with Ctrl: the STOP key.
    if (scancode == SDL_SCANCODE_PAUSE) return simple(WindowAction::Kind::stop);
    if (enter && alt) {
        return key.repeat ? WindowAction{} : simple(WindowAction::Kind::toggleFullScreen);
    }
    // PrintScreen is where the COPY key sits.
    if (scancode == SDL_SCANCODE_PRINTSCREEN) {
        return key.repeat ? WindowAction{} : simple(WindowAction::Kind::copyScreen);
    }

    if (enter) return keyAction(singleKey(pc98::returnCode));
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE: return keyAction(singleKey(pc98::escapeCode));
        case SDL_SCANCODE_BACKSPACE: return keyAction(singleKey(pc98::backspaceCode));
        case SDL_SCANCODE_TAB: return keyAction(singleKey(pc98::tabCode));
        default: break;
    }
    for (int i = 0; i < 15; ++i) {
        if (functionKeys[i] == scancode) return keyAction(extendedKey(pc98::functionKeyCode(i + 1, shift, ctrl)));
    }
    if (scancode == SDL_SCANCODE_HOME && shift) return keyAction(extendedKey(pc98::shiftHomeCode));
    for (const EditingKey& e : editingKeys) {
        if (e.scancode == scancode) return keyAction(extendedKey(e.code));
    }

    // Control codes. Ctrl with Alt is AltGr on many layouts: its characters
    // come as text.
    if (ctrl && !alt) {
        if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
            return keyAction(singleKey(static_cast<std::uint8_t>(1 + (scancode - SDL_SCANCODE_A))));
        }
        // Ctrl+@ (on its own key, as on the PC-9801, or on the 2 key) and
        // Ctrl+Space: the NUL key.
        if (scancode == SDL_SCANCODE_SPACE || scancode == SDL_SCANCODE_2 || key.keysym.sym == SDLK_AT)
            return keyAction(extendedKey(pc98::nulCode));
    }
    // Printable characters come from the text event SDL sends beside this one.
    return {};
}

}  // namespace

WindowAction translateWindowEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: return translateKeyDown(event.key);
        // Only printable characters: control codes come from the key events.
        case SDL_TEXTINPUT: return keysAction(typedTextKeys(event.text.text));
        case SDL_QUIT: return simple(WindowAction::Kind::close);
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: return simple(WindowAction::Kind::close);
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: return simple(WindowAction::Kind::redraw);
                default: return {};
            }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: return simple(WindowAction::Kind::redraw);
        default: return {};
    }
}

}  // namespace tarvenox

#pragma once

// Real keymaps compiled from the system's layouts, as a display server
// would compile them, and a keyboard on one of them that is pressed with the
// modifier state the server would report.

#include "platform/xkb/xkb_keyboard.h"

#include <linux/input-event-codes.h>

#include <ostream>
#include <vector>

// Keycodes as X11 and Wayland send them: the kernel's, plus 8.
constexpr xkb_keycode_t Keycode(unsigned evdevCode) { return evdevCode + 8; }

// The modifiers a test holds, by what the user presses.
enum Modifier : unsigned {
    kNone = 0,
    kShift = 1u << 0,
    kCtrl = 1u << 1,
    kAlt = 1u << 2,
    kAltGr = 1u << 3,   // the third level, as the right Alt gives it on de
    kNumLock = 1u << 4, // locked
    kCapsLock = 1u << 5, // locked
};

// The layouts, variants and options of the tests, with the system's rules.
XkbKeymapHandle CompileKeymap(const char* layout, const char* options = "");

// The compose tables of the tests come from one fixed locale, whatever the
// machine's.
inline constexpr const char* kTestComposeLocale = "en_US.UTF-8";

class TestKeyboard {
public:
    explicit TestKeyboard(const char* layout, const char* options = "");

    // Makes the server's state: these modifiers held (or locked) and this
    // layout of the keymap active. Returns what the model gets for it.
    std::vector<KeyInput> Hold(unsigned modifiers, xkb_layout_index_t layout = 0);
    std::vector<KeyInput> Press(unsigned evdevCode);
    std::vector<KeyInput> Release(unsigned evdevCode);
    // Holds the modifiers as a user does, Alt by its key, then presses the
    // key: what the model gets for the key.
    std::vector<KeyInput> Press(unsigned modifiers, unsigned evdevCode, xkb_layout_index_t layout = 0);

    xkb_keymap* Keymap() const { return m_keymap.get(); }
    XkbKeyboard& Keyboard() { return m_keyboard; }

private:
    XkbKeymapHandle m_keymap;
    XkbKeyboard m_keyboard;
    bool m_altKeyHeld = false; // by Press with kAlt
};

inline KeyInput Down(UINT vk, char character = 0) { return {KeyInput::Kind::Down, vk, character}; }
inline KeyInput Up(UINT vk) { return {KeyInput::Kind::Up, vk, 0}; }
inline KeyInput Character(char character) { return {KeyInput::Kind::Character, 0, character}; }

void PrintTo(const KeyInput& input, std::ostream* os);

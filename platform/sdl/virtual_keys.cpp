#include "platform/sdl/virtual_keys.h"

#include "platform/win/messages.h"

#include <SDL2/SDL_keycode.h>

namespace {

struct KeyCode {
    SDL_Keycode sdl;
    UINT vk;
};

// Keys named the same on every layout. The four OEM punctuation keys that
// carry the same code on every layout of the platform are found by what
// they type; the keypad by its own keys, which depend on Num Lock (below).
constexpr KeyCode kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_RETURN2, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, 0x13},        // VK_PAUSE
    {SDLK_CAPSLOCK, 0x14},     // VK_CAPITAL
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, 0x21},       // VK_PRIOR
    {SDLK_PAGEDOWN, 0x22},     // VK_NEXT
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, 0x2C},  // VK_SNAPSHOT
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LGUI, 0x5B},         // VK_LWIN
    {SDLK_RGUI, 0x5C},         // VK_RWIN
    {SDLK_APPLICATION, 0x5D},  // VK_APPS
    {SDLK_KP_MULTIPLY, 0x6A},  // VK_MULTIPLY
    {SDLK_KP_PLUS, 0x6B},      // VK_ADD
    {SDLK_KP_MINUS, 0x6D},     // VK_SUBTRACT
    {SDLK_KP_DIVIDE, 0x6F},    // VK_DIVIDE
    {SDLK_F1, 0x70},
    {SDLK_F2, 0x71},
    {SDLK_F3, 0x72},
    {SDLK_F4, VK_F4},
    {SDLK_F5, 0x74},
    {SDLK_F6, 0x75},
    {SDLK_F7, 0x76},
    {SDLK_F8, 0x77},
    {SDLK_F9, 0x78},
    {SDLK_F10, VK_F10},
    {SDLK_F11, 0x7A},
    {SDLK_F12, 0x7B},
    {SDLK_NUMLOCKCLEAR, 0x90}, // VK_NUMLOCK
    {SDLK_SCROLLLOCK, 0x91},   // VK_SCROLL
    {SDLK_PLUS, 0xBB},         // VK_OEM_PLUS
    {SDLK_EQUALS, 0xBB},       // VK_OEM_PLUS, the key that types "+" with Shift
    {SDLK_COMMA, 0xBC},        // VK_OEM_COMMA
    {SDLK_MINUS, 0xBD},        // VK_OEM_MINUS
    {SDLK_PERIOD, 0xBE},       // VK_OEM_PERIOD
};

// The keypad's digits and full stop with Num Lock on, and the keys they
// stand for with it off.
struct KeypadKey {
    SDL_Keycode sdl;
    UINT numLockOn;
    UINT numLockOff;
};

constexpr KeypadKey kKeypad[] = {
    {SDLK_KP_0, 0x60, VK_INSERT},   // VK_NUMPAD0
    {SDLK_KP_1, 0x61, VK_END},
    {SDLK_KP_2, 0x62, VK_DOWN},
    {SDLK_KP_3, 0x63, 0x22},        // VK_NEXT
    {SDLK_KP_4, 0x64, VK_LEFT},
    {SDLK_KP_5, 0x65, 0x0C},        // VK_CLEAR
    {SDLK_KP_6, 0x66, VK_RIGHT},
    {SDLK_KP_7, 0x67, VK_HOME},
    {SDLK_KP_8, 0x68, VK_UP},
    {SDLK_KP_9, 0x69, 0x21},        // VK_PRIOR
    {SDLK_KP_PERIOD, 0x6E, VK_DELETE}, // VK_DECIMAL
};

// Punctuation by its place on the keyboard, with the codes that a US
// layout gives the keys there.
struct PlacedKey {
    SDL_Scancode scancode;
    UINT vk;
};

constexpr PlacedKey kPunctuationByPlace[] = {
    {SDL_SCANCODE_MINUS, 0xBD},        // VK_OEM_MINUS
    {SDL_SCANCODE_EQUALS, 0xBB},       // VK_OEM_PLUS
    {SDL_SCANCODE_LEFTBRACKET, 0xDB},  // VK_OEM_4
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, // VK_OEM_6
    {SDL_SCANCODE_BACKSLASH, 0xDC},    // VK_OEM_5
    {SDL_SCANCODE_NONUSHASH, 0xDC},    // VK_OEM_5
    {SDL_SCANCODE_SEMICOLON, 0xBA},    // VK_OEM_1
    {SDL_SCANCODE_APOSTROPHE, 0xDE},   // VK_OEM_7
    {SDL_SCANCODE_GRAVE, 0xC0},        // VK_OEM_3
    {SDL_SCANCODE_COMMA, 0xBC},        // VK_OEM_COMMA
    {SDL_SCANCODE_PERIOD, 0xBE},       // VK_OEM_PERIOD
    {SDL_SCANCODE_SLASH, 0xBF},        // VK_OEM_2
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2}, // VK_OEM_102
};

} // namespace

UINT VirtualKeyOf(const SDL_Keysym& key)
{
    for (const KeyCode& k : kNamedKeys)
        if (k.sdl == key.sym)
            return k.vk;
    for (const KeypadKey& k : kKeypad)
        if (k.sdl == key.sym)
            return (key.mod & KMOD_NUM) ? k.numLockOn : k.numLockOff;
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return static_cast<UINT>('A' + (key.sym - SDLK_a));
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9)
        return static_cast<UINT>('0' + (key.sym - SDLK_0));
    // A layout whose key here types something else (a Cyrillic letter, an
    // accented letter on a digit key) still has the letter or digit code of
    // the key's place.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return static_cast<UINT>('A' + (key.scancode - SDL_SCANCODE_A));
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
        return static_cast<UINT>('1' + (key.scancode - SDL_SCANCODE_1));
    if (key.scancode == SDL_SCANCODE_0)
        return '0';
    for (const PlacedKey& k : kPunctuationByPlace)
        if (k.scancode == key.scancode)
            return k.vk;
    return 0;
}

#include "platform/xkb/virtual_keys.h"

#include "platform/win/messages.h"
#include "platform/xkb/key_places.h"

namespace {

struct NamedKey {
    xkb_keysym_t keysym;
    UINT vk;
};

// Keys that are the same whatever they type.
constexpr NamedKey kNamedKeys[] = {
    {XKB_KEY_BackSpace, VK_BACK},
    {XKB_KEY_Tab, VK_TAB},
    {XKB_KEY_Return, VK_RETURN},
    {XKB_KEY_KP_Enter, VK_RETURN},
    {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},
    {XKB_KEY_Alt_R, VK_MENU},
    {XKB_KEY_Meta_L, VK_MENU},
    {XKB_KEY_Meta_R, VK_MENU},
    {XKB_KEY_Pause, 0x13},       // VK_PAUSE
    {XKB_KEY_Caps_Lock, 0x14},   // VK_CAPITAL
    {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_Prior, 0x21},       // VK_PRIOR
    {XKB_KEY_Next, 0x22},        // VK_NEXT
    {XKB_KEY_End, VK_END},
    {XKB_KEY_Home, VK_HOME},
    {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Up, VK_UP},
    {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Print, 0x2C},       // VK_SNAPSHOT
    {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_Delete, VK_DELETE},
    {XKB_KEY_Super_L, 0x5B},     // VK_LWIN
    {XKB_KEY_Super_R, 0x5C},     // VK_RWIN
    {XKB_KEY_Menu, 0x5D},        // VK_APPS
    {XKB_KEY_F1, 0x70},
    {XKB_KEY_F2, 0x71},
    {XKB_KEY_F3, 0x72},
    {XKB_KEY_F4, VK_F4},
    {XKB_KEY_F5, 0x74},
    {XKB_KEY_F6, 0x75},
    {XKB_KEY_F7, 0x76},
    {XKB_KEY_F8, 0x77},
    {XKB_KEY_F9, 0x78},
    {XKB_KEY_F10, VK_F10},
    {XKB_KEY_F11, 0x7A},
    {XKB_KEY_F12, 0x7B},
    {XKB_KEY_Num_Lock, 0x90},    // VK_NUMLOCK
    {XKB_KEY_Scroll_Lock, 0x91}, // VK_SCROLL
};

// The keypad: its digits and point with Num Lock on, the keys they stand
// for with it off, and its operators.
constexpr NamedKey kKeypadKeys[] = {
    {XKB_KEY_KP_0, 0x60}, // VK_NUMPAD0
    {XKB_KEY_KP_1, 0x61},
    {XKB_KEY_KP_2, 0x62},
    {XKB_KEY_KP_3, 0x63},
    {XKB_KEY_KP_4, 0x64},
    {XKB_KEY_KP_5, 0x65},
    {XKB_KEY_KP_6, 0x66},
    {XKB_KEY_KP_7, 0x67},
    {XKB_KEY_KP_8, 0x68},
    {XKB_KEY_KP_9, 0x69},
    {XKB_KEY_KP_Decimal, 0x6E},   // VK_DECIMAL
    {XKB_KEY_KP_Separator, 0x6E}, // VK_DECIMAL, the point of layouts that write a comma
    {XKB_KEY_KP_Insert, VK_INSERT},
    {XKB_KEY_KP_End, VK_END},
    {XKB_KEY_KP_Down, VK_DOWN},
    {XKB_KEY_KP_Next, 0x22},      // VK_NEXT
    {XKB_KEY_KP_Left, VK_LEFT},
    {XKB_KEY_KP_Begin, 0x0C},     // VK_CLEAR
    {XKB_KEY_KP_Right, VK_RIGHT},
    {XKB_KEY_KP_Home, VK_HOME},
    {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_KP_Prior, 0x21},     // VK_PRIOR
    {XKB_KEY_KP_Delete, VK_DELETE},
    {XKB_KEY_KP_Multiply, 0x6A},  // VK_MULTIPLY
    {XKB_KEY_KP_Add, 0x6B},       // VK_ADD
    {XKB_KEY_KP_Subtract, 0x6D},  // VK_SUBTRACT
    {XKB_KEY_KP_Divide, 0x6F},    // VK_DIVIDE
};

// The punctuation keys that carry the same code on every layout of the
// platform, found by what they type.
constexpr NamedKey kPunctuation[] = {
    {XKB_KEY_plus, 0xBB},   // VK_OEM_PLUS
    {XKB_KEY_equal, 0xBB},  // VK_OEM_PLUS, the key that types "+" with Shift
    {XKB_KEY_comma, 0xBC},  // VK_OEM_COMMA
    {XKB_KEY_minus, 0xBD},  // VK_OEM_MINUS
    {XKB_KEY_period, 0xBE}, // VK_OEM_PERIOD
};

template <std::size_t N>
UINT Find(const NamedKey (&table)[N], xkb_keysym_t keysym)
{
    for (const NamedKey& key : table)
        if (key.keysym == keysym)
            return key.vk;
    return 0;
}

bool IsKeypad(xkb_keysym_t keysym) { return keysym >= XKB_KEY_KP_Space && keysym <= XKB_KEY_KP_Equal; }

// The virtual key of a Latin letter or an ASCII digit; 0 for anything else.
UINT LetterOrDigit(xkb_keysym_t keysym)
{
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z)
        return 'A' + (keysym - XKB_KEY_a);
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z)
        return 'A' + (keysym - XKB_KEY_A);
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9)
        return '0' + (keysym - XKB_KEY_0);
    return 0;
}

UINT Digit(xkb_keysym_t keysym) { return keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9 ? '0' + (keysym - XKB_KEY_0) : 0; }

// The keypad's keys change with Num Lock, so the current keysym names
// them; every other named key is named by what it gives alone, so that a
// level reached with Ctrl+Alt (F1 switches the console there) or Shift
// (Shift+Alt gives Meta) keeps the key's name.
UINT NamedVirtualKey(const KeySymbols& key)
{
    if (IsKeypad(key.base)) {
        if (const UINT vk = Find(kKeypadKeys, key.current))
            return vk;
        if (const UINT vk = Find(kKeypadKeys, key.base))
            return vk;
    }
    return Find(kNamedKeys, key.base);
}

} // namespace

UINT VirtualKeyOf(const KeySymbols& key)
{
    if (const UINT vk = NamedVirtualKey(key))
        return vk;
    if (const UINT vk = LetterOrDigit(key.base))
        return vk;
    if (const UINT vk = Digit(key.shifted))
        return vk;
    if (const UINT vk = Find(kPunctuation, key.base))
        return vk;
    if (const UINT vk = LetterOrDigit(key.latinBase))
        return vk;
    return VirtualKeyByPlace(key.keycode);
}

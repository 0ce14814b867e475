#include "platform/xkb/desktop_key.h"

#include <string>

namespace {

// One printable character and nothing else: a blank or a control character
// is named instead, as "space" or "Return".
bool IsOnePrintable(const std::string& utf8)
{
    if (utf8.empty())
        return false;
    const auto first = static_cast<unsigned char>(utf8[0]);
    const std::size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    return utf8.size() == length && (first > 0x20 && first != 0x7F);
}

} // namespace

DesktopKey DesktopKeyOf(xkb_state* state, xkb_keycode_t keycode)
{
    DesktopKey key;
    key.keycode = keycode;
    key.keysym = xkb_state_key_get_one_sym(state, keycode);
    // The keymap's first eight modifiers are X11's real ones, in X11's order.
    key.modifiers = xkb_state_serialize_mods(state, XKB_STATE_MODS_EFFECTIVE) & 0xFF;
    std::string typed(static_cast<std::size_t>(xkb_state_key_get_utf8(state, keycode, nullptr, 0)), '\0');
    xkb_state_key_get_utf8(state, keycode, typed.data(), typed.size() + 1);
    if (IsOnePrintable(typed)) {
        key.text = typed;
        key.typed = true;
    } else if (key.keysym != XKB_KEY_NoSymbol) {
        char name[64];
        if (xkb_keysym_get_name(key.keysym, name, sizeof name) > 0)
            key.text = name;
    }
    return key;
}

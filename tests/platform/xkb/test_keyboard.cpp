#include "tests/platform/xkb/test_keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iomanip>

namespace {

// Layouts and compose sequences of the user's own (in the home directory,
// or named by the environment) would change what the keys type; the tests
// read only the system's.
void IgnoreTheUsersKeyboardSettings()
{
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XCOMPOSEFILE", "XLOCALEDIR", "XKB_CONFIG_ROOT",
                             "XKB_CONFIG_EXTRA_PATH"})
        unsetenv(name);
}

xkb_context* TestContext()
{
    // Built once, on the first call. The environment is cleared first because xkb_context_new
    // reads some of these variables to set up its include paths; the flag keeps XKB_DEFAULT_*
    // variables from filling in empty names.
    static const XkbContextHandle context = [] {
        IgnoreTheUsersKeyboardSettings();
        return XkbContextHandle(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    }();
    return context.get();
}

xkb_mod_mask_t MaskOf(xkb_keymap* keymap, const char* name)
{
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
    // A modifier the keymap lacks adds no bit; one at index 4 gives 0x10.
    return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t{1} << index;
}

} // namespace

XkbKeymapHandle CompileKeymap(const char* layout, const char* options)
{
    const xkb_rule_names names{"evdev", "pc105", layout, "", options};
    XkbKeymapHandle keymap(xkb_keymap_new_from_names(TestContext(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        ADD_FAILURE() << "no keymap for layout \"" << layout << "\", options \"" << options << "\"";
    return keymap;
}

TestKeyboard::TestKeyboard(const char* layout, const char* options)
    : m_keymap(CompileKeymap(layout, options)), m_keyboard(m_keymap.get(), kTestComposeLocale)
{
}

std::vector<KeyInput> TestKeyboard::Hold(unsigned modifiers, xkb_layout_index_t layout)
{
    // The modifiers as the keymaps of xkb-data map them: Alt on Mod1, the
    // third level on Mod5, Num Lock on Mod2.
    xkb_keymap* keymap = m_keymap.get();
    xkb_mod_mask_t depressed = 0;
    xkb_mod_mask_t locked = 0;
    if (modifiers & kShift)
        depressed |= MaskOf(keymap, XKB_MOD_NAME_SHIFT);
    if (modifiers & kCtrl)
        depressed |= MaskOf(keymap, XKB_MOD_NAME_CTRL);
    if (modifiers & kAlt)
        depressed |= MaskOf(keymap, XKB_MOD_NAME_ALT);
    if (modifiers & kAltGr)
        depressed |= MaskOf(keymap, "Mod5");
    if (modifiers & kNumLock)
        locked |= MaskOf(keymap, XKB_MOD_NAME_NUM);
    if (modifiers & kCapsLock)
        locked |= MaskOf(keymap, XKB_MOD_NAME_CAPS);
    std::vector<KeyInput> out;
    m_keyboard.UpdateMask(depressed, 0, locked, 0, 0, layout, out);
    return out;
}

std::vector<KeyInput> TestKeyboard::Press(unsigned evdevCode)
{
    std::vector<KeyInput> out;
    m_keyboard.Key(Keycode(evdevCode), true, out);
    return out;
}

std::vector<KeyInput> TestKeyboard::Release(unsigned evdevCode)
{
    std::vector<KeyInput> out;
    m_keyboard.Key(Keycode(evdevCode), false, out);
    return out;
}

std::vector<KeyInput> TestKeyboard::Press(unsigned modifiers, unsigned evdevCode, xkb_layout_index_t layout)
{
    const bool alt = (modifiers & kAlt) != 0;
    if (alt && !m_altKeyHeld)
        Press(KEY_LEFTALT);
    else if (!alt && m_altKeyHeld)
        Release(KEY_LEFTALT);
    m_altKeyHeld = alt;
    Hold(modifiers, layout);
    return Press(evdevCode);
}

// The character passes through unsigned char so that '\xE9' prints as e9 even where char is
// signed, not as ffffffe9.
void PrintTo(const KeyInput& input, std::ostream* os)
{
    switch (input.kind) {
    case KeyInput::Kind::Down: *os << "Down"; break;
    case KeyInput::Kind::Up: *os << "Up"; break;
    case KeyInput::Kind::Character: *os << "Character"; break;
    }
    *os << "(vk 0x" << std::hex << std::setw(2) << std::setfill('0') << input.virtualKey << ", char 0x"
        << std::setw(2) << static_cast<unsigned>(static_cast<unsigned char>(input.character)) << std::dec << ")";
}

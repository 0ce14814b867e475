#include "platform/xkb/xkb_keyboard.h"

#include "platform/text/windows1252.h"
#include "platform/win/messages.h"
#include "platform/xkb/desktop_key.h"
#include "platform/xkb/key_character.h"
#include "platform/xkb/latin_layout.h"
#include "platform/xkb/virtual_keys.h"

#include <utility>

XkbKeyboard::XkbKeyboard(xkb_keymap* keymap, std::string composeLocale) : m_compose(std::move(composeLocale))
{
    // m_mask is still all zeros here, so the first state starts with no modifiers and layout 0.
    SetKeymap(keymap);
}

void XkbKeyboard::SetKeymap(xkb_keymap* keymap)
{
    m_compose.Cancel();
    if (!keymap) {
        m_keymap.reset();
        m_state.reset();
        m_latinLayout.reset();
        return;
    }
    m_keymap.reset(xkb_keymap_ref(keymap));
    m_state.reset(xkb_state_new(keymap));
    m_latinLayout = FirstLatinLayout(keymap);
    // An Alt that only the state held is followed up at the next key or
    // report of the state.
    xkb_state_update_mask(m_state.get(), m_mask.depressedMods, m_mask.latchedMods, m_mask.lockedMods,
                          m_mask.depressedLayout, m_mask.latchedLayout, m_mask.lockedLayout);
}

void XkbKeyboard::UpdateMask(xkb_mod_mask_t depressedMods, xkb_mod_mask_t latchedMods, xkb_mod_mask_t lockedMods,
                             xkb_layout_index_t depressedLayout, xkb_layout_index_t latchedLayout,
                             xkb_layout_index_t lockedLayout, std::vector<KeyInput>& out)
{
    m_mask = {depressedMods, latchedMods, lockedMods, depressedLayout, latchedLayout, lockedLayout};
    if (!m_state)
        return;
    xkb_state_update_mask(m_state.get(), depressedMods, latchedMods, lockedMods, depressedLayout, latchedLayout,
                          lockedLayout);
    FollowStateAlt(false, out);
}

void XkbKeyboard::Leave()
{
    m_held.clear();
    m_altFromState = false;
    m_compose.Cancel();
}

bool XkbKeyboard::AltKeyHeld() const
{
    for (const auto& [keycode, vk] : m_held)
        if (vk == VK_MENU)
            return true;
    return false;
}

void XkbKeyboard::FollowStateAlt(bool keyGoesDown, std::vector<KeyInput>& out)
{
    const bool alt = ModifierActive(XKB_MOD_NAME_ALT);
    if (alt && keyGoesDown && !m_altFromState && !AltKeyHeld()) {
        m_altFromState = true;
        out.push_back({KeyInput::Kind::Down, VK_MENU, '\0'});
    } else if (!alt && m_altFromState) {
        m_altFromState = false;
        out.push_back({KeyInput::Kind::Up, VK_MENU, '\0'});
    }
}

bool XkbKeyboard::Repeats(xkb_keycode_t keycode) const
{
    return m_keymap && xkb_keymap_key_repeats(m_keymap.get(), keycode) != 0;
}

bool XkbKeyboard::ModifierActive(const char* name) const
{
    // The call gives -1 for a modifier the keymap does not have, which must count as inactive.
    return xkb_state_mod_name_is_active(m_state.get(), name, XKB_STATE_MODS_EFFECTIVE) > 0;
}

void XkbKeyboard::Key(xkb_keycode_t keycode, bool down, std::vector<KeyInput>& out)
{
    if (!m_state)
        return;
    if (down)
        KeyDown(keycode, out);
    else
        KeyUp(keycode, out);
}

KeySymbols XkbKeyboard::SymbolsOf(xkb_keycode_t keycode) const
{
    xkb_keymap* keymap = m_keymap.get();
    KeySymbols symbols;
    symbols.keycode = keycode;
    symbols.current = xkb_state_key_get_one_sym(m_state.get(), keycode);
    const xkb_layout_index_t layout = xkb_state_key_get_layout(m_state.get(), keycode);
    if (layout == XKB_LAYOUT_INVALID)
        return symbols;
    symbols.base = KeysymAt(keymap, keycode, layout, 0);
    symbols.shifted = KeysymAt(keymap, keycode, layout, 1);
    // Compares the keyboard's effective layout, not the key's own index, which may be wrapped: a
    // key with one layout reports 0 even while layout 1 is active.
    if (m_latinLayout && *m_latinLayout != xkb_state_serialize_layout(m_state.get(), XKB_STATE_LAYOUT_EFFECTIVE))
        symbols.latinBase = KeysymAt(keymap, keycode, *m_latinLayout, 0);
    return symbols;
}

void XkbKeyboard::KeyDown(xkb_keycode_t keycode, std::vector<KeyInput>& out)
{
    const KeySymbols symbols = SymbolsOf(keycode);
    const UINT vk = VirtualKeyOf(symbols);
    if (vk == VK_MENU)
        m_altFromState = false; // a key of Alt holds it from now on
    else
        FollowStateAlt(true, out);
    m_held[keycode] = vk;
    const DesktopKey desktop = DesktopKeyOf(m_state.get(), keycode);

    const bool control = ModifierActive(XKB_MOD_NAME_CTRL);
    const bool alt = ModifierActive(XKB_MOD_NAME_ALT);
    // A key with Ctrl or Alt is a shortcut, not typing: it ends any sequence
    // under way and starts none.
    if (control || alt) {
        m_compose.Cancel();
    } else if (const ComposeSequence::Step step = m_compose.Feed(symbols.current);
               step.kind != ComposeSequence::Step::Kind::NotComposing) {
        if (vk)
            out.push_back({KeyInput::Kind::Down, vk, '\0', desktop});
        // A result that the code page cannot hold types nothing.
        if (const std::optional<std::string> text = Utf8ToWindows1252(step.text))
            for (const char ch : *text)
                out.push_back({KeyInput::Kind::Character, 0, ch});
        return;
    }

    const char typed = CodePageCharacter(xkb_state_key_get_utf32(m_state.get(), keycode));
    const char character = KeyDownCharacter(vk, typed, control, alt);
    if (vk)
        out.push_back({KeyInput::Kind::Down, vk, character, desktop});
    else if (character != '\0')
        out.push_back({KeyInput::Kind::Character, 0, character});
}

void XkbKeyboard::KeyUp(xkb_keycode_t keycode, std::vector<KeyInput>& out)
{
    UINT vk = 0;
    if (const auto held = m_held.find(keycode); held != m_held.end()) {
        vk = held->second;
        m_held.erase(held);
    } else {
        vk = VirtualKeyOf(SymbolsOf(keycode));
        // The key of an Alt held since before the keyboard came back lets go
        // of the Alt that the state gave the model meanwhile.
        if (vk == VK_MENU)
            m_altFromState = false;
    }
    if (vk)
        out.push_back({KeyInput::Kind::Up, vk, '\0', DesktopKeyOf(m_state.get(), keycode)});
    FollowStateAlt(false, out);
}

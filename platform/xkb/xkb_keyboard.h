#pragma once

// The keyboard of the native display back ends (X11, Wayland): key presses
// and releases by XKB keycode, turned into the model's key input under the
// keymap and modifier state that the display server reports.
//
// The server owns the keyboard's state. On X11 it tracks modifiers and
// layout groups and sends XKB state events; on Wayland the compositor sends
// wl_keyboard.modifiers. The back end passes either to UpdateMask before the
// next key. Keys are never fed into the state here: the server has already
// counted them, and counting them again would leave modifiers stuck or
// doubled.
//
// Each key down carries the character it typed on the user's layout, so a
// repeated press (the X server repeats keys itself; a Wayland back end calls
// Key again while Repeats allows) types again. Letters name their keys in
// the first Latin layout of the keymap, so that Ctrl+C copies and Alt
// mnemonics work while a Cyrillic or Greek layout is active.

#include "platform/win/key_input.h"
#include "platform/xkb/compose_sequence.h"
#include "platform/xkb/virtual_keys.h"
#include "platform/xkb/xkb_handles.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class XkbKeyboard {
public:
    // Takes a reference of its own on the keymap; the caller keeps its own.
    // Without a keymap (the server could not give one) no key gives input.
    explicit XkbKeyboard(xkb_keymap* keymap, std::string composeLocale = ComposeLocaleFromEnvironment());

    // The layouts changed (X11: XKB new keyboard or map notify; Wayland: a
    // new keymap). The last reported modifier state carries over until the
    // server reports the next one.
    void SetKeymap(xkb_keymap* keymap);

    // The modifier and layout state as the server reports it (X11: XKB
    // state notify; Wayland: wl_keyboard.modifiers). Appends what the model
    // receives for it: the release of an Alt that only the state held.
    void UpdateMask(xkb_mod_mask_t depressedMods, xkb_mod_mask_t latchedMods, xkb_mod_mask_t lockedMods,
                    xkb_layout_index_t depressedLayout, xkb_layout_index_t latchedLayout,
                    xkb_layout_index_t lockedLayout, std::vector<KeyInput>& out);

    // A key went down (again, when it repeats) or up. Appends what the model
    // receives for it, possibly nothing (AltGr, Compose, a key in the middle
    // of a compose sequence). A release goes out with the virtual key its
    // press went down with; one whose press never came here goes out with
    // the key's own, so that the model knows that the press went elsewhere.
    //
    // Alt that only the state holds (a virtual or on-screen keyboard sends
    // the modifier without a key of Alt, as `wtype -M alt` does; a latched
    // Alt) is a pressed Alt to the model: a key that goes down with it is
    // preceded by Alt's press, and Alt's release follows once the state lets
    // it go.
    void Key(xkb_keycode_t keycode, bool down, std::vector<KeyInput>& out);

    // The keyboard left the program's windows: the keys held go with it,
    // unreleased; the model hears of it from the back end.
    void Leave();

    // Whether the keymap wants the key repeated while it is held; for a back
    // end that repeats keys itself.
    bool Repeats(xkb_keycode_t keycode) const;

    // Whether the compose table has been read; it is read only once the user
    // presses a dead key or Compose.
    bool ComposeLoaded() const { return m_compose.TableLoaded(); }

private:
    struct Mask {
        xkb_mod_mask_t depressedMods = 0, latchedMods = 0, lockedMods = 0;
        xkb_layout_index_t depressedLayout = 0, latchedLayout = 0, lockedLayout = 0;
    };

    KeySymbols SymbolsOf(xkb_keycode_t keycode) const;
    void KeyDown(xkb_keycode_t keycode, std::vector<KeyInput>& out);
    void KeyUp(xkb_keycode_t keycode, std::vector<KeyInput>& out);
    bool ModifierActive(const char* name) const;
    bool AltKeyHeld() const;
    // Brings the model's Alt in line with an Alt that only the state holds.
    void FollowStateAlt(bool keyGoesDown, std::vector<KeyInput>& out);

    XkbKeymapHandle m_keymap;
    XkbStateHandle m_state;
    Mask m_mask;
    std::optional<xkb_layout_index_t> m_latinLayout;
    ComposeSequence m_compose;
    // The virtual key each held key went down with: its release names the
    // same key even if Num Lock or the layout changed in between.
    std::unordered_map<xkb_keycode_t, UINT> m_held;
    // The model was given Alt's press for an Alt that only the state holds.
    bool m_altFromState = false;
};

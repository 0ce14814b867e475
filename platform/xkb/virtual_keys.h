#pragma once

// The platform's virtual key of a key, from the keysyms the keymap gives it.

#include "platform/win/win_types.h"

#include <xkbcommon/xkbcommon.h>

// What the keymap says about one key at the moment it is pressed.
struct KeySymbols {
    xkb_keycode_t keycode = 0;
    // What the key gives in the current state (modifiers, Num Lock, group).
    xkb_keysym_t current = XKB_KEY_NoSymbol;
    // The first and second level of the active layout: what the key types
    // alone and with Shift.
    xkb_keysym_t base = XKB_KEY_NoSymbol;
    xkb_keysym_t shifted = XKB_KEY_NoSymbol;
    // The first level of the keymap's first Latin layout when the active
    // layout is another; NoSymbol otherwise.
    xkb_keysym_t latinBase = XKB_KEY_NoSymbol;
};

// The virtual key that the model knows the key by, found in this order:
// - named keys (Enter, arrows, F1 ..., Shift, Ctrl, Alt) as their VK_ codes,
//   the keypad's as Num Lock makes them; the right Alt only where it is Alt,
//   since AltGr and a Compose key are no Alt at all;
// - a letter or digit as the active layout names the key, a digit also when
//   the layout types it with Shift (the digit row of AZERTY);
// - the four punctuation codes that every layout gives the key typing the
//   same thing: "=" or "+", ",", "-", ".";
// - a letter or digit as the first Latin layout names the key, so that a
//   Cyrillic or Greek layout still has Ctrl+C and Alt mnemonics;
// - the key's place on the keyboard (key_places.h).
// 0 for a key the model has no code for.
UINT VirtualKeyOf(const KeySymbols& key);

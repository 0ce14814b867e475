#pragma once

// The keymap's first Latin layout, whose letters name the keys for
// shortcuts and mnemonics while another layout (Cyrillic, Greek) types.

#include <xkbcommon/xkbcommon.h>

#include <optional>

// The first layout that types Latin letters on most of the letter block;
// nothing when the keymap has none.
std::optional<xkb_layout_index_t> FirstLatinLayout(xkb_keymap* keymap);

// What a key gives at a level of a layout (0: alone, 1: with Shift),
// NoSymbol if nothing. A key with fewer layouts than the keymap wraps the
// index round, as keymaps do unless they say otherwise.
xkb_keysym_t KeysymAt(xkb_keymap* keymap, xkb_keycode_t keycode, xkb_layout_index_t layout, xkb_level_index_t level);

#pragma once

// The keys of the typing block by their place on the keyboard. Keycodes are
// the same on every layout (the kernel's evdev codes, which X11 and Wayland
// both pass to XKB shifted by 8), so a key's place is known whatever it
// types.

#include "platform/win/win_types.h"

#include <xkbcommon/xkbcommon.h>

#include <span>

// The virtual key that a US layout gives the key at this place: a letter, a
// digit or an OEM punctuation code; 0 outside the typing block.
UINT VirtualKeyByPlace(xkb_keycode_t keycode);

// The 26 keys that carry the letters on a US layout.
std::span<const xkb_keycode_t> LetterBlockKeycodes();

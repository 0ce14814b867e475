#pragma once

// A key as the desktop names it (platform/win/key_listener.h), for
// listeners outside the program: a screen reader matches its commands by
// keycode and modifiers, and says what a key typed or the key's name.

#include "platform/win/key_listener.h"

#include <xkbcommon/xkbcommon.h>

// The key under the state as it is when the key goes down or up, which the
// server has not yet changed for that key: a modifier's own press is told
// without itself, as X tells it.
DesktopKey DesktopKeyOf(xkb_state* state, xkb_keycode_t keycode);

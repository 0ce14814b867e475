#pragma once

// The platform's virtual key of an SDL key.

#include "platform/win/win_types.h"

#include <SDL2/SDL_keyboard.h>

// The virtual key that the model knows the key by: letters 'A' to 'Z' and
// digits '0' to '9' as the user's layout names them (or by their place on
// the keyboard when the layout's key is no Latin letter or digit), named keys
// as their VK_ codes, punctuation as the OEM codes. 0 for a key the model has
// no code for.
UINT VirtualKeyOf(const SDL_Keysym& key);

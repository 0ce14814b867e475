#pragma once

// SDL keeps its own idea of which keys are down, and redoes it whenever the
// keyboard focus moves: it releases every key when a window loses the focus
// and presses again the modifiers still held when a window gains it. When the
// focus only moves between two windows of this program (a display without a
// window manager gives it to every popup it maps, and the host hands it
// back), the keys never went up: releasing and pressing Alt again would
// reach the program as Alt pressed alone, which opens or closes the menu bar.
//
// This filter drops those pairs from a batch of events, leaving the releases
// of keys that did not come back (the keyboard really is reset for them),
// and leaves everything else alone.

#include <SDL2/SDL_events.h>

#include <vector>

void DropFocusKeyResets(std::vector<SDL_Event>& events);

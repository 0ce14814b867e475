/*
 * Returns a copy of the top-level order, unaffected by later changes.
 */
#include "platform/win/window.h"
#include "platform/win/window_state.h"

std::vector<HWND> TopLevelWindows() { return State().topLevels; }

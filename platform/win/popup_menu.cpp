/*
 * Answers a request for a popup menu with 0, showing nothing.
 */
#include "platform/win/menu.h"

int TrackPopupMenu(HMENU, UINT, int, int, HWND) { return 0; }

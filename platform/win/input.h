#pragma once

// How a host hands user input to the model. Each call turns one event into
// the messages that the program sees, queued in order behind earlier input.
// Points are in the top-level window's own coordinates (its frame included).

#include "platform/win/key_listener.h"
#include "platform/win/win_types.h"

enum class MouseButton { Left, Right, Middle };

// A key went down. `character` is the single-byte character the key produced
// on the user's layout, or 0; TranslateMessage turns it into WM_CHAR.
// `desktop` is the key as the desktop names it, for a listener outside the
// program (key_listener.h), where the host can name it.
void InputKeyDown(UINT virtualKey, char character = 0, const DesktopKey& desktop = {});
// A key's release whose press the program never saw is still reported: the
// press went to the desktop (a shortcut of its own) or another program.
void InputKeyUp(UINT virtualKey, const DesktopKey& desktop = {});
// The keyboard left the program's windows, for another program or for the
// desktop's own use of it for a while (a grab, its window menu): every key
// it held counts as let go, without a message, and the Alt pressed alone
// before it enters no menu.
void InputKeyboardLeft();
// A character that arrived without a key (composed or from an input method).
void InputCharacter(char character);

void InputMouseMove(HWND topLevel, POINT point);
void InputMouseButton(HWND topLevel, POINT point, MouseButton button, bool down);
// The wheel turned by `delta` (120 a notch, positive away from the user).
void InputMouseWheel(HWND topLevel, POINT point, int delta);
// The pointer left the program's windows: nothing of ours is under it.
void InputMouseLeave();

// The user asked the window manager to close, minimize, restore or activate.
void InputCloseRequest(HWND topLevel);
void InputMinimize(HWND topLevel);
void InputRestore(HWND topLevel);
void InputActivate(HWND topLevel);
// Another program's window became the active one.
void InputDeactivate();
// The desktop ended the program's menus and dropped lists by itself (a
// Wayland compositor's popup_done): whatever holds the mouse is told to let
// it go (WM_CANCELMODE), behind earlier input, and nothing is chosen.
void InputCancelMode();
// The desktop put or sized the window somewhere else than the model asked
// (the user dragged it, the window manager placed it): `rect` on the screen,
// frame included.
void InputWindowPlaced(HWND topLevel, RECT rect);
// The desktop draws the window's frame and caption itself (`byDesktop`), as a
// compositor that decorates its windows does, or leaves them to the window.
// The window keeps its client area; without a frame of its own it is its
// menu bar and client area, and its system menu is reached by the keyboard.
void InputFrameDrawnByDesktop(HWND topLevel, bool byDesktop);
// The display's density changed: every window is laid out anew for it.
void InputDpiChanged(int dpi);
// The display lost the window's pixels (it was covered, or mapped anew):
// all of them are presented again when the model next goes idle.
void InputExposed(HWND topLevel);

// The part of the window's frame at a point of the window (HTCAPTION,
// HTLEFT ...), for a host whose window manager moves and sizes windows:
// HTCLIENT wherever the model would take the press itself, including the
// whole window while it takes no input or a menu or list holds the mouse.
LRESULT FrameHitTest(HWND topLevel, POINT windowPoint);

// The window under a point of a top-level window: the deepest visible child
// that does not let the point through (group boxes and static text do).
HWND ChildWindowAt(HWND topLevel, POINT point);

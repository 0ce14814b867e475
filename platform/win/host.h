#pragma once

// The contract between the windowing model and a host back-end (the headless
// host for tests, the SDL host for a real display). The model asks the host
// for nothing but these; the host delivers input by calling the functions of
// platform/win/input.h.

#include "platform/win/clock.h"
#include "platform/win/cursor.h"
#include "platform/win/move_size.h"
#include "platform/win/win_types.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

class Host {
public:
    virtual ~Host() = default;

    // The clock that timers and message times use.
    virtual Clock& GetClock() = 0;

    // Waits until the host has delivered at least one input event, or until
    // the clock reaches `deadline` if one is given. Delivers the input (through
    // platform/win/input.h) before it returns. Never busy-waits.
    virtual void WaitForInput(std::optional<Millis> deadline) = 0;

    // The screen rectangle that windows may use (the screen less any panels).
    virtual RECT WorkArea() = 0;

    // The wall-clock time in seconds since 1970-01-01 00:00:00 UTC.
    virtual std::time_t WallTime() = 0;

    // The clipboard's text, as UTF-8; nothing when it holds no text.
    virtual std::optional<std::string> GetClipboardText() = 0;
    virtual void SetClipboardText(std::string_view utf8) = 0;

    // What happens to top-level windows, so that a host with a display keeps
    // a window of its own for each. Every hook comes after the model has
    // changed its own record, so GetWindowRect, GetStyle, IsWindowVisible and
    // IsIconic already answer with the new state. Hosts without a display
    // ignore them. A hook must not send messages to the window: the model
    // is in the middle of a change.
    //
    // The window was made, hidden. Its styles may still change until it is
    // first shown, so a host that needs them waits for WindowShown.
    virtual void WindowCreated(HWND) {}
    // The window became visible, or hidden.
    virtual void WindowShown(HWND) {}
    virtual void WindowHidden(HWND) {}
    // The window's rectangle on the screen changed: its position, its size
    // or both. Comes for hidden windows too.
    virtual void WindowRectChanged(HWND) {}
    // The window was minimized, or restored from being minimized.
    virtual void WindowMinimized(HWND) {}
    virtual void WindowRestored(HWND) {}
    // The window is gone; its handle is no longer valid.
    virtual void WindowDestroyed(HWND) {}

    // The user asked to move or size the window, from its system menu
    // (`byKeyboard`) or by a press on its caption or frame (`edges` are the
    // frame's edges that the press was on). A host under a window manager
    // may hand the work to it and return true; the window manager then
    // tells the host where the window went. Otherwise the model moves and
    // sizes the window itself.
    virtual bool BeginMoveSize(HWND, MoveSizeKind, bool /*byKeyboard*/, unsigned /*edges*/) { return false; }

    // The pointer, wherever it is over the program's windows, takes this
    // shape: the desktop's own cursor for it.
    virtual void SetCursorShape(CursorShape) {}
};

// The host that the model uses. Installed once at start-up (or per test).
Host& CurrentHost();
void SetCurrentHost(Host* host);

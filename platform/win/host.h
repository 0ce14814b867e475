#pragma once

// The contract between the window model and a host back end: the headless
// host for tests and tools, a display back end for a real desktop. Nothing
// else crosses it.
//
// The model pushes down: a description of each top-level window whenever
// it changes, each painted surface with the rectangles that changed, which
// window should have the keyboard, the pointer's shape, a move or size to
// hand to the window manager, and requests for the clipboard.
//
// The host pushes up, through the functions of platform/win/input.h: keys
// with their characters, the pointer, activation gained and lost, close
// requests, where the desktop actually put a window, and changes of the
// display's density. The model waits in the host, in the one wait of the
// thread (wait_set.h), where the program's own parts wait too.

#include "platform/win/clock.h"
#include "platform/win/cursor.h"
#include "platform/win/move_size.h"
#include "platform/win/wait_set.h"
#include "platform/win/win_types.h"
#include "platform/win/window_kind.h"

#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Framebuffer;
class Icon;

enum class ClipboardKind { Clipboard, Primary };

struct WindowDescription {
    HWND window = nullptr; // the model's handle, the host's key for the window
    WindowKind kind = WindowKind::Main;
    HWND owner = nullptr; // described before the windows it owns
    RECT rect;            // on the screen, frame included
    // A popup's: the screen rectangle of what it opens beside (a combo box's
    // field, a menu's item on the bar); empty where there is none. A desktop
    // that places popups itself keeps them beside it.
    RECT anchor;
    bool visible = false;
    bool minimized = false;
    bool resizable = false;
    bool minimizable = false;
    bool maximizable = false;
    bool modal = false;           // its owner takes no input while it is shown
    bool takesActivation = true;  // false for menus, lists and tips
    bool taskBarEntry = false;
    std::string title;            // UTF-8
    std::vector<const Icon*> icons; // the window's images, largest first

    friend bool operator==(const WindowDescription&, const WindowDescription&) = default;
};

class Host {
public:
    virtual ~Host() = default;

    // The clock that timers and message times use.
    virtual Clock& GetClock() = 0;
    // The wall-clock time in seconds since 1970-01-01 00:00:00 UTC.
    virtual std::time_t WallTime() = 0;

    // The thread's one wait, on GetClock(): the host's own parts (its
    // connection to the display, its transfers, a key that repeats) and
    // those of the program (a bus connection of its own) wait in it
    // together. It outlives every part.
    virtual WaitSet& Waits() = 0;
    // Waits until the host has delivered at least one input event (through
    // platform/win/input.h, before it returns), a part of Waits() has been
    // called, or the clock reaches `deadline` if one is given: it prepares
    // its protocol's read, sleeps in Waits(), finishes the read and
    // dispatches the parts. Never busy-waits.
    virtual void WaitForInput(std::optional<Millis> deadline) = 0;

    // The screen rectangle that windows may use (the screen less any panels).
    virtual RECT WorkArea() = 0;
    // Whether top-level windows are where the model's rectangles put them on
    // the screen. A Wayland compositor keeps where it puts windows to
    // itself: the rectangles then hold the windows' sizes, and each popup's
    // place beside its owner, but no place on the screen.
    virtual bool KnowsWindowPlaces() { return true; }

    // A top-level window was made or changed: the whole description, pushed
    // when the model goes idle, owners before the windows they own. The host
    // keeps a window of its own for each, as the description says.
    virtual void WindowChanged(const WindowDescription&) {}
    // The window is gone; its handle is no longer valid.
    virtual void WindowDestroyed(HWND) {}
    // New pixels of a visible window, frame included; `changed` holds every
    // rectangle (in the window's own coordinates) that differs from what
    // was presented before. The pixels are valid during the call only.
    virtual void Present(HWND, const Framebuffer& pixels, std::span<const RECT> changed) = 0;
    // The model made this window the active one: the keyboard goes to it.
    virtual void ActivateWindow(HWND) {}

    // The pointer, wherever it is over the program's windows, takes this
    // shape: the desktop's own cursor for it.
    virtual void SetCursorShape(CursorShape) {}

    // The user asked to move or size the window, from its system menu
    // (`byKeyboard`) or by a press on its caption or frame (`edges` are the
    // frame's edges that the press was on). A host under a window manager
    // may hand the work to it and return true; the window manager then
    // tells the host where the window went. Otherwise the model moves and
    // sizes the window itself.
    virtual bool BeginMoveSize(HWND, MoveSizeKind, bool /*byKeyboard*/, unsigned /*edges*/) { return false; }

    // A line for the user, who started the program from a terminal or
    // reads the session's log: what the program did otherwise than the
    // desktop or the user asked (the density it took instead of one that
    // the windows would not fit at).
    virtual void Notice(std::string_view /*line*/) {}

    // The clipboard's text, as UTF-8; nothing when it holds no text. A
    // host that asks another program for it waits within the limits of
    // platform/win/clipboard_limits.h.
    // `Primary` is the desktop's selection of the moment, which selecting
    // text sets and a middle click pastes, where the desktop has one.
    virtual std::optional<std::string> GetClipboardText(ClipboardKind kind = ClipboardKind::Clipboard) = 0;
    // Whether the clipboard holds text, from what it offers, without
    // fetching the text: for menus that enable Paste.
    virtual bool ClipboardHasText(ClipboardKind kind = ClipboardKind::Clipboard)
    {
        const std::optional<std::string> text = GetClipboardText(kind);
        return text && !text->empty();
    }
    virtual void SetClipboardText(std::string_view utf8, ClipboardKind kind = ClipboardKind::Clipboard) = 0;
};

// A display back end that has lost its display, or cannot wait on it any
// more, ends the program here: one line on the standard error after the
// program's name, and exit status 1. There is nothing left to show or save.
[[noreturn]] void LoseDisplay(std::string_view program, std::string_view what);

// The host that the model uses. Installed once at start-up (or per test).
Host& CurrentHost();
void SetCurrentHost(Host* host);

// What the model does each time it goes idle, before it waits: it pushes
// the descriptions that changed, the activation and the painted surfaces to
// the host. A host's own pump calls it where it goes idle too.
void SyncHost();

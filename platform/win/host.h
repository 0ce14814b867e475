#pragma once

// The contract between the windowing model and a host back-end (the headless
// host for tests, the SDL host for a real display). The model asks the host
// for nothing but these; the host delivers input by calling the functions of
// platform/win/input.h.

#include "platform/win/clock.h"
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

    // A top-level window appeared, changed or went away; the host keeps its
    // own surface in step. Hosts without surfaces ignore these.
    virtual void WindowShown(HWND) {}
    virtual void WindowHidden(HWND) {}
    virtual void WindowDestroyed(HWND) {}
};

// The host that the model uses. Installed once at start-up (or per test).
Host& CurrentHost();
void SetCurrentHost(Host* host);

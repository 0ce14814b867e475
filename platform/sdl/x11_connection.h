#pragma once

// The X connection under SDL's windows, waited on directly. SDL looks for
// events before and after every wait, a few reads and a good deal of work
// each time; when the model waits for a timer and the server has sent
// nothing, the clock's tick needs none of it.

#include <SDL2/SDL_video.h>

#include <optional>
#include <span>
#include <vector>

class X11Connection {
public:
    // Nothing when the window is not on an X display.
    static std::optional<X11Connection> Of(SDL_Window* window);

    // Sends the requests Xlib holds back, then waits up to `timeoutMs`
    // (-1: without limit) for the server or one of `watched`. True if there
    // may be events to read; `ready` receives the watched descriptors that
    // can be read.
    bool WaitForInput(int timeoutMs, std::span<const int> watched, std::vector<int>& ready) const;

private:
    explicit X11Connection(void* display) : m_display(display) {}
    void* m_display;
};

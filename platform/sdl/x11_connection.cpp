#include "platform/sdl/x11_connection.h"

#include <SDL2/SDL_syswm.h>

#include <X11/Xlib.h>

#include <poll.h>

std::optional<X11Connection> X11Connection::Of(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return X11Connection(info.info.x11.display);
}

bool X11Connection::WaitForInput(int timeoutMs) const
{
    Display* display = static_cast<Display*>(m_display);
    XFlush(display);
    if (XEventsQueued(display, QueuedAlready) > 0)
        return true;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    // Interrupted, closed or broken: SDL reads and finds out which.
    return poll(&connection, 1, timeoutMs) != 0;
}

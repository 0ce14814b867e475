/*
 * Finds the X display under an SDL window and waits with one poll on its socket and on the
 * caller's descriptors together.
 */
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

bool X11Connection::WaitForInput(int timeoutMs, std::span<const int> watched, std::vector<int>& ready) const
{
    Display* display = static_cast<Display*>(m_display);
    XFlush(display);
    // Flushing can read events into Xlib's queue, where poll cannot see them, so the queue is
    // checked between the flush and the wait.
    if (XEventsQueued(display, QueuedAlready) > 0)
        return true;
    std::vector<pollfd> fds{{ConnectionNumber(display), POLLIN, 0}};
    for (const int fd : watched)
        fds.push_back({fd, POLLIN, 0});
    const int n = poll(fds.data(), fds.size(), timeoutMs);
    if (n < 0)
        return true; // interrupted, closed or broken: SDL reads and finds out which
    // Entry 0 is the display's own socket. An error or a hang-up sets `revents` too and counts as
    // ready.
    for (std::size_t i = 1; i < fds.size(); ++i)
        if (fds[i].revents)
            ready.push_back(fds[i].fd);
    return fds[0].revents != 0;
}

#pragma once

// Sends a rectangle of an SDL window's framebuffer surface to the X server
// without waiting for it. SDL's own update ends every presentation with a
// round trip to the server, so an idle clock tick would wake the program
// twice: once for the timer and once for the server's reply.

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_surface.h>
#include <SDL2/SDL_video.h>

#include <memory>

class X11SurfacePresenter {
public:
    // Null when the window is not on an X display (Wayland, say): the
    // caller presents through SDL then.
    static std::unique_ptr<X11SurfacePresenter> For(SDL_Window* window);
    ~X11SurfacePresenter();
    X11SurfacePresenter(const X11SurfacePresenter&) = delete;
    X11SurfacePresenter& operator=(const X11SurfacePresenter&) = delete;

    // `surface` is the window's surface from SDL_GetWindowSurface, whose
    // pixels SDL laid out for the window's visual.
    void Present(const SDL_Surface& surface, const SDL_Rect& area);

private:
    struct Target;
    explicit X11SurfacePresenter(std::unique_ptr<Target> target);
    std::unique_ptr<Target> m_target;
};

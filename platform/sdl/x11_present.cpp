/*
 * Draws an SDL surface into its X window with Xlib requests that need no reply per frame. `For`
 * gathers the display, window, visual, depth and a graphics context once. `Present` wraps the
 * surface's pixels in an XImage header, keeps that header from frame to frame and sends the
 * rectangle asked for.
 */
#include "platform/sdl/x11_present.h"

#include <SDL2/SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

struct X11SurfacePresenter::Target {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    // An image header over SDL's pixels, made anew when SDL makes new ones.
    XImage* image = nullptr;

    void DropImage()
    {
        if (!image)
            return;
        // The pixels are SDL's: only the header is ours to free.
        image->data = nullptr;
        XDestroyImage(image);
        image = nullptr;
    }
};

std::unique_ptr<X11SurfacePresenter> X11SurfacePresenter::For(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    auto target = std::make_unique<Target>();
    target->display = info.info.x11.display;
    target->window = info.info.x11.window;
    XWindowAttributes attributes;
    // Waits for the server's reply, but once per presenter and not per frame; XCreateImage needs
    // the visual and the depth.
    if (!XGetWindowAttributes(target->display, target->window, &attributes))
        return nullptr;
    target->visual = attributes.visual;
    target->depth = attributes.depth;
    target->gc = XCreateGC(target->display, target->window, 0, nullptr);
    if (!target->gc)
        return nullptr;
    return std::unique_ptr<X11SurfacePresenter>(new X11SurfacePresenter(std::move(target)));
}

X11SurfacePresenter::X11SurfacePresenter(std::unique_ptr<Target> target) : m_target(std::move(target)) {}

X11SurfacePresenter::~X11SurfacePresenter()
{
    m_target->DropImage();
    // The display is SDL's and must still be open here, so the presenter has to go before SDL
    // closes its connection.
    XFreeGC(m_target->display, m_target->gc);
}

void X11SurfacePresenter::Present(const SDL_Surface& surface, const SDL_Rect& area)
{
    Target& t = *m_target;
    // The header holds its own copy of the pointer, the size and the pitch. A resize can change
    // any of them, and XPutImage would then read from the wrong memory.
    if (t.image && (t.image->data != surface.pixels || t.image->width != surface.w ||
                    t.image->height != surface.h || t.image->bytes_per_line != surface.pitch))
        t.DropImage();
    if (!t.image) {
        // Made the way SDL makes its own.
        t.image = XCreateImage(t.display, t.visual, static_cast<unsigned>(t.depth), ZPixmap, 0,
                               static_cast<char*>(surface.pixels), static_cast<unsigned>(surface.w),
                               static_cast<unsigned>(surface.h), 32, surface.pitch);
        if (!t.image)
            return;
        // The pixels are in this machine's byte order, while XCreateImage presets the server's;
        // Xlib swaps the bytes if the two differ.
        t.image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
    }
    XPutImage(t.display, t.window, t.gc, t.image, area.x, area.y, area.x, area.y, static_cast<unsigned>(area.w),
              static_cast<unsigned>(area.h));
    // Sent now, answered never: the server draws while the program sleeps.
    XFlush(t.display);
}

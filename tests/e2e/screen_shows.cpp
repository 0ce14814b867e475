// Tells whether an X window shows, pixel for pixel, the image in a PNG file:
// what the program painted against what reached the screen.
//
// Usage: screen_shows WINDOW-ID PNG
// Exit status 0 if every pixel matches, 1 if any differs (the first one is
// named on stderr), 2 if the window or the file cannot be read.

#include "platform/paint/png_file.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

int ChannelOf(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = mask >> shift;
    return static_cast<int>(value * 255 / top);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: screen_shows WINDOW-ID PNG\n");
        return 2;
    }
    const std::optional<Framebuffer> painted = ReadPng(argv[2]);
    if (!painted) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "no window %s\n", argv[1]);
        return 2;
    }
    if (attributes.width != painted->Width() || attributes.height != painted->Height()) {
        std::fprintf(stderr, "window %dx%d, painted %dx%d\n", attributes.width, attributes.height,
                     painted->Width(), painted->Height());
        return 1;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "cannot read the window's pixels\n");
        return 2;
    }
    int status = 0;
    for (int y = 0; y < image->height && status == 0; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const Color want = painted->At(x, y);
            const int r = ChannelOf(pixel, image->red_mask), g = ChannelOf(pixel, image->green_mask),
                      b = ChannelOf(pixel, image->blue_mask);
            if (r != want.r || g != want.g || b != want.b) {
                std::fprintf(stderr, "(%d, %d): screen %d,%d,%d, painted %d,%d,%d\n", x, y, r, g, b, want.r,
                             want.g, want.b);
                status = 1;
                break;
            }
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    return status;
}

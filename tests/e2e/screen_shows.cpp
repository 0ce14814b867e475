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

// A channel as the screen holds it, and a painted 8-bit value in the same
// precision: a screen of 5 or 6 bits a channel keeps the top bits of what
// was painted, one of 10 bits the value spread over more.
struct Channel {
    int shift = 0;
    int bits = 0;
    explicit Channel(unsigned long mask)
    {
        while (mask && !((mask >> shift) & 1))
            ++shift;
        while ((mask >> (shift + bits)) & 1)
            ++bits;
    }
    unsigned long Of(unsigned long pixel) const { return (pixel >> shift) & ((1ul << bits) - 1); }
    unsigned long Painted(int value) const
    {
        const auto v = static_cast<unsigned long>(value);
        return bits <= 8 ? v >> (8 - bits) : (v << (bits - 8)) | (v >> (16 - bits));
    }
};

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
    const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    int status = 0;
    for (int y = 0; y < image->height && status == 0; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const Color want = painted->At(x, y);
            if (red.Of(pixel) != red.Painted(want.r) || green.Of(pixel) != green.Painted(want.g) ||
                blue.Of(pixel) != blue.Painted(want.b)) {
                std::fprintf(stderr, "(%d, %d): screen %lu,%lu,%lu, painted %d,%d,%d (%d bits)\n", x, y,
                             red.Of(pixel), green.Of(pixel), blue.Of(pixel), want.r, want.g, want.b, red.bits);
                status = 1;
                break;
            }
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    return status;
}

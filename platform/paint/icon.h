#pragma once

#include "platform/paint/framebuffer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// A 16-colour icon picture with a transparency mask (the 32x32 and 16x16
// images of an icon group), kept decoded as RGBA: a masked pixel has alpha 0.
class Icon {
public:
    Icon() = default;

    // A picture written as rows of palette indices of the standard palette,
    // one hex digit ('0'-'9', 'A'-'F') a pixel, '.' for a transparent pixel.
    // All rows have the length of the first; anything else is transparent.
    static Icon FromRows(std::span<const std::string_view> rows);

    // An icon image as an icon resource stores it: a 40-byte bitmap header
    // whose height counts the picture and the mask together, a 16-entry
    // palette, the 4-bit picture and then the 1-bit mask, both bottom row
    // first with rows padded to 4 bytes. A set mask bit makes the pixel
    // transparent (the platform would invert the screen under a non-black
    // pixel there; no icon of ours relies on that). Empty if the data is not
    // such an image.
    static std::optional<Icon> FromDib(std::span<const std::uint8_t> data);
    // The picture as such an image on the standard palette, transparent
    // pixels black under a set mask bit: what a program file's icon group
    // holds. Empty if a pixel is neither transparent nor a colour of the
    // palette.
    std::optional<std::vector<std::uint8_t>> ToDib() const;

    int Width() const { return m_pixels.Width(); }
    int Height() const { return m_pixels.Height(); }
    Size GetSize() const { return m_pixels.GetSize(); }
    const Framebuffer& Pixels() const { return m_pixels; }

    // The picture at another size: shrinking by a whole factor averages each
    // block of pixels (a window's small icon is its large image at half
    // size); any other size picks the nearest pixel.
    Icon ScaledTo(Size size) const;

    // The picture at another size, each new pixel the average of the area
    // of the picture that it covers, weighted by alpha. A whole factor up
    // repeats every pixel, a whole factor down averages blocks, and any
    // other factor gives every line of the picture the same weight, its
    // edges blended, where picking pixels would make some lines thicker.
    Icon ResampledTo(Size size) const;

private:
    explicit Icon(Framebuffer pixels)
        : m_pixels(std::move(pixels))
    {
    }

    Framebuffer m_pixels;
};

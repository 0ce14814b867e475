#pragma once

#include "platform/paint/color.h"
#include "platform/paint/geometry.h"

#include <cstddef>
#include <span>
#include <vector>

// A block of RGBA8 pixels, row after row with no padding. Hosts present it as
// it is; the painter fills it.
class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(int width, int height, Color fill = {});

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Size GetSize() const { return {m_width, m_height}; }
    Rect Bounds() const { return {0, 0, m_width, m_height}; }

    // Changes the size and sets every pixel to `fill`: old contents are not
    // kept, since a resized window is painted anew.
    void Resize(int width, int height, Color fill = {});
    void Fill(Color color);

    Color At(int x, int y) const { return m_pixels[Index(x, y)]; }
    void Set(int x, int y, Color color) { m_pixels[Index(x, y)] = color; }

    Color* Row(int y) { return m_pixels.data() + Index(0, y); }
    const Color* Row(int y) const { return m_pixels.data() + Index(0, y); }

    std::span<const Color> Pixels() const { return m_pixels; }
    std::span<Color> Pixels() { return m_pixels; }

    bool operator==(const Framebuffer&) const = default;

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<Color> m_pixels;
};

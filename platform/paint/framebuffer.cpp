/*
 * Sizes and fills the pixel store; a negative dimension becomes 0, so asking for 10 by -3 leaves
 * width 10 and no pixels.
 */
#include "platform/paint/framebuffer.h"

#include <algorithm>

Framebuffer::Framebuffer(int width, int height, Color fill)
{
    Resize(width, height, fill);
}

void Framebuffer::Resize(int width, int height, Color fill)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill);
}

void Framebuffer::Fill(Color color)
{
    std::fill(m_pixels.begin(), m_pixels.end(), color);
}

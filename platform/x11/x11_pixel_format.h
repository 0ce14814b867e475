#pragma once

// How an X screen wants its pixels: a TrueColor visual's channel masks and
// the bits each pixel takes at its depth (15, 16, 24 or 30 bits of colour).

#include "platform/paint/color.h"

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <optional>

class X11PixelFormat {
public:
    // Nothing for a visual that is not TrueColor, or a depth whose pixels
    // the server stores in a way we do not write (fewer than 16 bits).
    static std::optional<X11PixelFormat> Of(const xcb_setup_t* setup, const xcb_visualtype_t& visual,
                                            std::uint8_t depth);

    std::uint8_t Depth() const { return m_depth; }
    int BytesPerPixel() const { return m_bitsPerPixel / 8; }
    // The bytes of a row of `width` pixels, padded as the server pads rows.
    std::size_t RowBytes(int width) const
    {
        const std::size_t bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(m_bitsPerPixel);
        const std::size_t pad = static_cast<std::size_t>(m_scanlinePad);
        return (bits + pad - 1) / pad * pad / 8;
    }
    // Writes `count` pixels in the server's layout, in its byte order.
    void Convert(const Color* from, int count, std::uint8_t* to) const;

private:
    struct Channel {
        int shift = 0;
        int bits = 0;
        std::uint32_t Place(std::uint8_t value) const
        {
            // The top bits of an 8-bit value, or the value spread over more bits.
            const std::uint32_t scaled =
                bits <= 8 ? value >> (8 - bits) : (std::uint32_t{value} << (bits - 8)) | (value >> (16 - bits));
            return scaled << shift;
        }
    };
    static Channel ChannelOf(std::uint32_t mask);

    // Nearly every screen stores a pixel as one 32-bit word of 8-bit blue,
    // green and red from its low byte up: those are written a word at a time.
    bool IsEightBitBgrWord() const;

    std::uint8_t m_depth = 24;
    int m_bitsPerPixel = 32;
    int m_scanlinePad = 32;
    bool m_msbFirst = false;
    Channel m_red, m_green, m_blue;
    bool m_bgrWord = false;
};

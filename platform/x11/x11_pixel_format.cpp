/*
 * Works out from a visual and the server's setup where each colour channel sits in a pixel, then
 * converts runs of colours by that description. Of() refuses layouts that Convert() does not
 * write, so a format it returns has 16 or 32 bits per pixel and three channels that are not empty.
 */
#include "platform/x11/x11_pixel_format.h"

#include "platform/paint/xrgb_words.h"

#include <bit>

std::optional<X11PixelFormat> X11PixelFormat::Of(const xcb_setup_t* setup, const xcb_visualtype_t& visual,
                                                 std::uint8_t depth)
{
    if (visual._class != XCB_VISUAL_CLASS_TRUE_COLOR && visual._class != XCB_VISUAL_CLASS_DIRECT_COLOR)
        return std::nullopt;
    X11PixelFormat format;
    format.m_depth = depth;
    // The member's default of 32 would pass the check below, so it is cleared first: a depth the
    // server does not list must be refused.
    format.m_bitsPerPixel = 0;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
        if (formats.data->depth == depth) {
            format.m_bitsPerPixel = formats.data->bits_per_pixel;
            format.m_scanlinePad = formats.data->scanline_pad;
        }
    if (format.m_bitsPerPixel != 16 && format.m_bitsPerPixel != 32)
        return std::nullopt;
    format.m_msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    format.m_red = ChannelOf(visual.red_mask);
    format.m_green = ChannelOf(visual.green_mask);
    format.m_blue = ChannelOf(visual.blue_mask);
    if (format.m_red.bits == 0 || format.m_green.bits == 0 || format.m_blue.bits == 0)
        return std::nullopt;
    // The test reads the pixel size and all three channels, so it comes after they are set.
    format.m_bgrWord = format.IsEightBitBgrWord();
    return format;
}

X11PixelFormat::Channel X11PixelFormat::ChannelOf(std::uint32_t mask)
{
    if (mask == 0)
        return {};
    // The mask's lowest set bit gives the shift and its count of set bits the width: 0xF800 gives
    // shift 11 and 5 bits, where Place() turns 255 into 31 << 11, or 0xF800 again.
    return {std::countr_zero(mask), std::popcount(mask)};
}

bool X11PixelFormat::IsEightBitBgrWord() const
{
    const auto eightBitsAt = [](const Channel& c, int shift) { return c.bits == 8 && c.shift == shift; };
    return m_bitsPerPixel == 32 && eightBitsAt(m_red, 16) && eightBitsAt(m_green, 8) && eightBitsAt(m_blue, 0);
}

void X11PixelFormat::Convert(const Color* from, int count, std::uint8_t* to) const
{
    if (m_bgrWord) {
        WriteXrgbWords(from, count, to, m_msbFirst ? WordOrder::HighByteFirst : WordOrder::LowByteFirst);
        return;
    }
    const int bytes = BytesPerPixel();
    for (int i = 0; i < count; ++i) {
        const Color c = from[i];
        const std::uint32_t pixel = m_red.Place(c.r) | m_green.Place(c.g) | m_blue.Place(c.b);
        for (int b = 0; b < bytes; ++b) {
            // `byte` counts from the pixel's low end. For 16 bits with the high byte first, b = 0
            // takes byte 1 (a shift of 8) and b = 1 takes byte 0.
            const int byte = m_msbFirst ? bytes - 1 - b : b;
            to[b] = static_cast<std::uint8_t>(pixel >> (8 * byte));
        }
        to += bytes;
    }
}

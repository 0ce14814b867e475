#include "platform/x11/x11_pixel_format.h"

#include <bit>
#include <cstring>

namespace {

// Reads or writes a word as its bytes stand in memory on a little-endian
// machine, whatever the machine.
std::uint32_t ToLittleEndian(std::uint32_t word)
{
    if constexpr (std::endian::native == std::endian::big)
        return __builtin_bswap32(word);
    return word;
}

std::uint32_t ToBigEndian(std::uint32_t word)
{
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap32(word);
    return word;
}

static_assert(sizeof(Color) == 4, "a colour is read as one word of red, green, blue and alpha bytes");

} // namespace

std::optional<X11PixelFormat> X11PixelFormat::Of(const xcb_setup_t* setup, const xcb_visualtype_t& visual,
                                                 std::uint8_t depth)
{
    if (visual._class != XCB_VISUAL_CLASS_TRUE_COLOR && visual._class != XCB_VISUAL_CLASS_DIRECT_COLOR)
        return std::nullopt;
    X11PixelFormat format;
    format.m_depth = depth;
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
    format.m_bgrWord = format.IsEightBitBgrWord();
    return format;
}

X11PixelFormat::Channel X11PixelFormat::ChannelOf(std::uint32_t mask)
{
    if (mask == 0)
        return {};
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
        // Red and blue change places in the word; the unused top byte is
        // left zero. The word goes out in the server's byte order.
        const auto put = [&](auto order) {
            for (int i = 0; i < count; ++i, to += 4) {
                std::uint32_t rgba;
                std::memcpy(&rgba, from + i, sizeof rgba);
                const std::uint32_t c = ToLittleEndian(rgba);
                const std::uint32_t word = order(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
                std::memcpy(to, &word, sizeof word);
            }
        };
        if (m_msbFirst)
            put([](std::uint32_t word) { return ToBigEndian(word); });
        else
            put([](std::uint32_t word) { return ToLittleEndian(word); });
        return;
    }
    const int bytes = BytesPerPixel();
    for (int i = 0; i < count; ++i) {
        const Color c = from[i];
        const std::uint32_t pixel = m_red.Place(c.r) | m_green.Place(c.g) | m_blue.Place(c.b);
        for (int b = 0; b < bytes; ++b) {
            const int byte = m_msbFirst ? bytes - 1 - b : b;
            to[b] = static_cast<std::uint8_t>(pixel >> (8 * byte));
        }
        to += bytes;
    }
}

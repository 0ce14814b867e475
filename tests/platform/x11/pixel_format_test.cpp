// Pixels written in the server's layout for each TrueColor visual we draw
// on: every colour lands in its channel's bits, in the server's byte order.

#include "platform/x11/x11_pixel_format.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace {

// A connection setup with one pixmap format and no vendor text or screens,
// enough for X11PixelFormat::Of to read.
std::vector<std::uint8_t> SetupWith(std::uint8_t depth, std::uint8_t bitsPerPixel, bool msbFirst)
{
    // The format is laid right behind the fixed header, where XCB's format iterator looks when the
    // vendor length is zero, as the value-initialised setup leaves it.
    std::vector<std::uint8_t> bytes(sizeof(xcb_setup_t) + sizeof(xcb_format_t));
    xcb_setup_t setup{};
    setup.pixmap_formats_len = 1;
    setup.image_byte_order = msbFirst ? XCB_IMAGE_ORDER_MSB_FIRST : XCB_IMAGE_ORDER_LSB_FIRST;
    xcb_format_t format{};
    format.depth = depth;
    format.bits_per_pixel = bitsPerPixel;
    format.scanline_pad = 32;
    std::memcpy(bytes.data(), &setup, sizeof setup);
    std::memcpy(bytes.data() + sizeof setup, &format, sizeof format);
    return bytes;
}

struct Visual {
    const char* name;
    std::uint8_t depth, bitsPerPixel;
    bool msbFirst;
    std::uint32_t red, green, blue;
};

// The pixel value a colour must have: each 8-bit channel cut to its mask's
// width (or spread over a wider one, its top bits repeated below).
std::uint32_t Expected(const Visual& v, Color c)
{
    // The shift is the mask's lowest set bit and the width its count of set bits, so a mask must
    // be one unbroken, non-zero run of at most 16 bits. Under 0xF800, 0x12 loses three bits and
    // becomes 2, placed as 0x1000. Under a 10-bit mask, 0xC0 becomes 0x300 | 3 = 0x303, and 0xFF
    // reaches the full 0x3FF.
    const auto place = [](std::uint8_t value, std::uint32_t mask) {
        const int shift = std::countr_zero(mask), bits = std::popcount(mask);
        const std::uint32_t scaled =
            bits <= 8 ? value >> (8 - bits) : (std::uint32_t{value} << (bits - 8)) | (value >> (16 - bits));
        return scaled << shift;
    };
    return place(c.r, v.red) | place(c.g, v.green) | place(c.b, v.blue);
}

TEST(X11PixelFormat, EveryVisualGetsEachColourInItsChannels)
{
    // The masks are values of the whole pixel, so the same masks serve both byte orders.
    const std::array<Visual, 6> visuals{{
        {"24-bit, low byte first", 24, 32, false, 0xFF0000, 0x00FF00, 0x0000FF},
        {"24-bit, high byte first", 24, 32, true, 0xFF0000, 0x00FF00, 0x0000FF},
        {"24-bit, red in the low byte", 24, 32, false, 0x0000FF, 0x00FF00, 0xFF0000},
        {"16-bit 5-6-5", 16, 16, false, 0xF800, 0x07E0, 0x001F},
        {"15-bit 5-5-5, high byte first", 15, 16, true, 0x7C00, 0x03E0, 0x001F},
        {"30-bit 10-10-10", 30, 32, false, 0x3FF00000, 0x000FFC00, 0x000003FF},
    }};
    // The first value has three different bytes, so swapped channels show; all ones and all zeros
    // check that a mask is filled or left clear.
    const std::array<Color, 4> colours{Color::FromRgb(0x123456), Color::FromRgb(0xFFFFFF), Color::FromRgb(0x000000),
                                       Color::FromRgb(0xC0FF01)};
    for (const Visual& v : visuals) {
        const std::vector<std::uint8_t> setup = SetupWith(v.depth, v.bitsPerPixel, v.msbFirst);
        xcb_visualtype_t visual{};
        visual._class = XCB_VISUAL_CLASS_TRUE_COLOR;
        visual.red_mask = v.red;
        visual.green_mask = v.green;
        visual.blue_mask = v.blue;
        const auto format = X11PixelFormat::Of(reinterpret_cast<const xcb_setup_t*>(setup.data()), visual, v.depth);
        // The format is dereferenced below, so a refusal must end the test here.
        ASSERT_TRUE(format) << v.name;
        const int bytes = format->BytesPerPixel();
        std::vector<std::uint8_t> written(colours.size() * static_cast<std::size_t>(bytes));
        format->Convert(colours.data(), static_cast<int>(colours.size()), written.data());
        for (std::size_t i = 0; i < colours.size(); ++i) {
            std::uint32_t pixel = 0;
            for (int b = 0; b < bytes; ++b) {
                // Rebuilding the pixel from single bytes keeps the host's own byte order out of
                // the check. With four bytes, high byte first, byte 0 has significance 3 and is
                // shifted by 24.
                const int significance = v.msbFirst ? bytes - 1 - b : b;
                pixel |= std::uint32_t{written[i * static_cast<std::size_t>(bytes) + static_cast<std::size_t>(b)]}
                         << (8 * significance);
            }
            // The whole pixel is compared, so bits outside the three masks must be zero too, such
            // as the top byte of a 24-bit pixel.
            EXPECT_EQ(pixel, Expected(v, colours[i])) << v.name << ", colour " << i;
        }
    }
}

TEST(X11PixelFormat, VisualsWeCannotWriteAreRefused)
{
    xcb_visualtype_t pseudo{};
    pseudo._class = XCB_VISUAL_CLASS_PSEUDO_COLOR;
    const std::vector<std::uint8_t> eightBit = SetupWith(8, 8, false);
    EXPECT_FALSE(X11PixelFormat::Of(reinterpret_cast<const xcb_setup_t*>(eightBit.data()), pseudo, 8));
    xcb_visualtype_t trueColor{};
    trueColor._class = XCB_VISUAL_CLASS_TRUE_COLOR;
    // The class is one that the test above accepts, so this refusal must rest on the 8-bit pixel
    // with its 3-3-2 masks.
    trueColor.red_mask = 0xE0;
    trueColor.green_mask = 0x1C;
    trueColor.blue_mask = 0x03;
    EXPECT_FALSE(X11PixelFormat::Of(reinterpret_cast<const xcb_setup_t*>(eightBit.data()), trueColor, 8));
}

} // namespace

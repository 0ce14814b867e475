#include "platform/paint/icon.h"
#include "platform/paint/painter.h"
#include "platform/paint/standard_palette.h"
#include "platform/paint/warning_icon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

constexpr Color kTransparent = {0, 0, 0, 0};
constexpr Color kTeal = Color::FromRgb(0x008080);

TEST(Icon, MaskedPixelsLetTheBackgroundThrough)
{
    const std::array<std::string_view, 2> rows = {"0.F", ".9."};
    const Icon icon = Icon::FromRows(rows);
    Framebuffer framebuffer(3, 2, kTeal);
    Painter painter(framebuffer);
    painter.DrawIcon({0, 0}, icon);
    EXPECT_EQ(framebuffer.At(0, 0), kStandardPalette[0]);
    EXPECT_EQ(framebuffer.At(1, 0), kTeal);
    EXPECT_EQ(framebuffer.At(2, 0), kStandardPalette[15]);
    EXPECT_EQ(framebuffer.At(0, 1), kTeal);
    EXPECT_EQ(framebuffer.At(1, 1), Color::FromRgb(0xFF0000));
}

// A 16x16 image laid out as an icon resource stores it, 296 bytes.
std::vector<std::uint8_t> SixteenPixelDib()
{
    std::vector<std::uint8_t> dib(296, 0);
    const auto put32 = [&dib](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            dib[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put32(0, 40);
    put32(4, 16);
    put32(8, 32);                          // picture and mask
    dib[12] = 1;                           // planes
    dib[14] = 4;                           // bits per pixel
    for (std::size_t i = 0; i < 16; ++i) { // palette as blue, green, red, 0
        const Color c = kStandardPalette[i];
        dib[40 + 4 * i] = c.b;
        dib[41 + 4 * i] = c.g;
        dib[42 + 4 * i] = c.r;
    }
    // The last stored picture row is the top row: its first two pixels are
    // red (9) and white (F), high nibble first.
    dib[104 + 15 * 8] = 0x9F;
    // The first stored row is the bottom row: the first pixel is blue (C).
    dib[104] = 0xC0;
    // Mask rows follow at 232, 4 bytes each: hide the top row's second pixel.
    dib[232 + 15 * 4] = 0x40;
    return dib;
}

TEST(Icon, DecodesResourceImagesBottomUpWithTheirMask)
{
    const std::vector<std::uint8_t> dib = SixteenPixelDib();
    const auto icon = Icon::FromDib(dib);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->GetSize(), (Size{16, 16}));
    const Framebuffer& pixels = icon->Pixels();
    EXPECT_EQ(pixels.At(0, 0), Color::FromRgb(0xFF0000));
    EXPECT_EQ(pixels.At(1, 0), kTransparent);
    EXPECT_EQ(pixels.At(2, 0), Color::FromRgb(0x000000));
    EXPECT_EQ(pixels.At(0, 15), Color::FromRgb(0x0000FF));

    EXPECT_FALSE(Icon::FromDib(std::span(dib).first(295)));
    std::vector<std::uint8_t> eightBit = dib;
    eightBit[14] = 8;
    EXPECT_FALSE(Icon::FromDib(eightBit));
}

TEST(Icon, EncodesAsTheResourceImageThatDecodesToIt)
{
    const std::array<std::string_view, 2> rows = {"9F..", "0C7."};
    const Icon icon = Icon::FromRows(rows);
    const auto dib = icon.ToDib();
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->size(), 40u + 64u + 2 * 4u + 2 * 4u); // header, palette, two rows of each
    const auto back = Icon::FromDib(*dib);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Pixels(), icon.Pixels());
    // A blended colour has no place in a picture on the palette.
    EXPECT_FALSE(icon.ScaledTo({2, 1}).ToDib());
}

TEST(Icon, HalvingAveragesOnlyTheOpaquePixels)
{
    const std::array<std::string_view, 2> rows = {"9F..", "F9.9"};
    const Icon half = Icon::FromRows(rows).ScaledTo({2, 1});
    const Framebuffer& pixels = half.Pixels();
    EXPECT_EQ(pixels.At(0, 0), (Color{255, 128, 128, 255}));
    EXPECT_EQ(pixels.At(1, 0), (Color{255, 0, 0, 64})); // red, a quarter opaque
}

TEST(Icon, ResamplingByAWholeFactorRepeatsOrAveragesPixels)
{
    const std::array<std::string_view, 2> square = {"9F", ".0"};
    const Icon icon = Icon::FromRows(square);
    const Icon doubled = icon.ResampledTo({4, 4});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(doubled.Pixels().At(x, y), icon.Pixels().At(x / 2, y / 2)) << x << "," << y;

    const std::array<std::string_view, 2> rows = {"9F..", "F9.9"};
    EXPECT_EQ(Icon::FromRows(rows).ResampledTo({2, 1}).Pixels(), Icon::FromRows(rows).ScaledTo({2, 1}).Pixels());
}

TEST(Icon, ResamplingByOneAndAHalfGivesEveryLineTheSameWeight)
{
    // Picking pixels would make the first line two pixels wide and the
    // second one; resampled, each is one whole pixel and one half.
    const std::array<std::string_view, 1> rows = {"9..9"};
    const Icon wider = Icon::FromRows(rows).ResampledTo({6, 1});
    const std::array<int, 6> alphas = {255, 128, 0, 0, 128, 255};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(wider.Pixels().At(x, 0).a, alphas[static_cast<std::size_t>(x)]) << x;
    EXPECT_EQ(wider.Pixels().At(1, 0), (Color{255, 0, 0, 128})); // red, not darkened by the transparent half
}

TEST(WarningIcon, IsAYellowTriangleWithABlackMarkOnATransparentGround)
{
    const Framebuffer& pixels = WarningIcon().Pixels();
    ASSERT_EQ(pixels.GetSize(), (Size{32, 32}));
    EXPECT_EQ(pixels.At(0, 0).a, 0);
    EXPECT_EQ(pixels.At(31, 0).a, 0);
    EXPECT_EQ(pixels.At(15, 14), Color::FromRgb(0x000000)); // the bar
    EXPECT_EQ(pixels.At(15, 24), Color::FromRgb(0x000000)); // the dot
    EXPECT_EQ(pixels.At(10, 24), Color::FromRgb(0xFFFF00));
}

} // namespace

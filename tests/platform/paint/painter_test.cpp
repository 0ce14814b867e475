/*
 * Checks the painter by drawing into small framebuffers and comparing the pixels that come out.
 * Picture turns a framebuffer into rows of text, so an expected result stands in the test as a
 * drawing. Clipping and translation come first, with one table that runs the drawing operations
 * through the same clip, then the focus rectangle, the gradient and alpha blending. The
 * PainterText fixture renders strings into framebuffers of equal size, so that two ways of writing
 * a text can be compared as whole images.
 */
#include "platform/paint/font_cache.h"
#include "platform/paint/icon.h"
#include "platform/paint/painter.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr Color kWhite = Color::FromRgb(0xFFFFFF);
constexpr Color kBlack = Color::FromRgb(0x000000);
constexpr Color kRed = Color::FromRgb(0xFF0000);

// The framebuffer as rows of characters: 'X' where the pixel is `ink`,
// '.' where it is anything else.
std::vector<std::string> Picture(const Framebuffer& framebuffer, Color ink)
{
    std::vector<std::string> rows;
    for (int y = 0; y < framebuffer.Height(); ++y) {
        std::string row;
        for (int x = 0; x < framebuffer.Width(); ++x)
            row += framebuffer.At(x, y) == ink ? 'X' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(Painter, TranslatesAndClipsAndPopRestoresBoth)
{
    Framebuffer framebuffer(8, 6, kWhite);
    Painter painter(framebuffer);
    painter.PushClip({2, 1, 4, 3});
    painter.Translate(1, 1);
    // The clip is reported in the current coordinates: pushed at (2, 1), it reads as (1, 0) once
    // the origin has moved by (1, 1), with its size unchanged.
    EXPECT_EQ(painter.ClipRect(), (Rect{1, 0, 4, 3}));
    painter.FillRect({0, 0, 10, 10}, kBlack); // covers the clip and more
    painter.PopClip();
    // If PopClip left the translation in place, this would go to (1, 6), below the last row, and
    // the check of (0, 5) would fail.
    painter.SetPixel({0, 5}, kRed); // back at the untranslated origin

    EXPECT_EQ(Picture(framebuffer, kBlack), (std::vector<std::string>{
                                                "........",
                                                "..XXXX..",
                                                "..XXXX..",
                                                "..XXXX..",
                                                "........",
                                                "........",
                                            }));
    EXPECT_EQ(framebuffer.At(0, 5), kRed);
}

TEST(Painter, NestedClipsIntersect)
{
    Framebuffer framebuffer(6, 4, kWhite);
    Painter painter(framebuffer);
    painter.PushClip({0, 0, 4, 4});
    painter.PushClip({2, 1, 10, 2});
    // The two clips share only columns 2 to 3 and rows 1 to 2, so that is all this oversized fill
    // may reach. Replacing the outer clip instead of intersecting with it would let columns 4 and
    // 5 turn black.
    painter.FillRect({-5, -5, 20, 20}, kBlack);
    painter.PopClip();
    painter.PopClip();
    EXPECT_EQ(Picture(framebuffer, kBlack), (std::vector<std::string>{
                                                "......",
                                                "..XX..",
                                                "..XX..",
                                                "......",
                                            }));
}

// Every drawing operation, given a clip and an origin that put part of what
// it draws outside: no pixel outside the clip may change.
TEST(Painter, NoOperationDrawsOutsideTheClip)
{
    const Font& font = FontCache::DialogFont();
    const Icon icon = Icon::FromRows(std::array<std::string_view, 2>{"9999", "9.99"});
    // Half-transparent blue still changes a white pixel, so the image counts as drawn where it
    // meets the clip.
    const Framebuffer image(5, 5, Color{0, 0, 255, 128});
    const Framebuffer source(9, 9, kRed);

    const std::vector<std::pair<std::string, std::function<void(Painter&)>>> operations = {
        {"SetPixel",
         [](Painter& p) {
             p.SetPixel({-1, 2}, kBlack);
             p.SetPixel({3, 2}, kBlack);
         }},
        {"FillRect",
         [](Painter& p) {
             p.FillRect({-4, -4, 30, 30}, kBlack);
         }},
        {"Checkerboard",
         [](Painter& p) {
             p.FillRectWithCheckerboard({-4, -4, 30, 30}, kBlack, kRed);
         }},
        {"Gradient",
         [](Painter& p) {
             p.FillRectWithGradient({-4, -4, 30, 30}, kBlack, kRed);
         }},
        {"Lines",
         [](Painter& p) {
             p.DrawHorizontalLine({-3, 1}, 40, kBlack);
             p.DrawVerticalLine({1, -3}, 40, kBlack);
         }},
        {"DrawRect",
         [](Painter& p) {
             // The left and top sides run along the clip's own edges, at framebuffer column 4 and
             // row 3, while the right and bottom sides fall outside it.
             p.DrawRect({-1, -1, 12, 9}, kBlack);
         }},
        {"FocusRect",
         [](Painter& p) {
             p.DrawFocusRect({-1, -1, 12, 9});
         }},
        {"Text",
         [&font](Painter& p) {
             p.DrawText({-6, -4}, "&Wide Text", font, kBlack);
         }},
        {"Image",
         [&image](Painter& p) {
             // The top row lands on framebuffer row 9, the last one in the clip, and the other
             // four rows must be cut off.
             p.DrawImage({-2, 5}, image);
         }},
        {"Icon",
         [&icon](Painter& p) {
             // The icon starts at framebuffer column 13, the last one in the clip, so only its
             // first column may show.
             p.DrawIcon({8, -1}, icon);
         }},
        {"Blit",
         [&source](Painter& p) {
             p.Blit({-3, -3}, source);
         }},
    };
    const Rect clip = {4, 3, 10, 7}; // in framebuffer coordinates
    for (const auto& [name, draw] : operations) {
        SCOPED_TRACE(name);
        Framebuffer framebuffer(20, 14, kWhite);
        Painter painter(framebuffer);
        painter.Translate(2, 1);
        // PushClip takes current coordinates, so the translation of (2, 1) is subtracted first to
        // make the clip land where the pixel loop expects it.
        painter.PushClip(clip.Translated(-2, -1));
        // The origin is now at framebuffer (5, 4). Seen from there the clip runs from -1 to 8
        // across and from -1 to 5 down, which is why the operations use negative positions.
        painter.Translate(3, 3);
        draw(painter);
        painter.PopClip();

        // An operation that drew nothing would pass the check outside the clip, so at least one
        // pixel inside must have changed too.
        bool drewInside = false;
        for (int y = 0; y < framebuffer.Height(); ++y) {
            for (int x = 0; x < framebuffer.Width(); ++x) {
                if (clip.Contains({x, y}))
                    drewInside |= framebuffer.At(x, y) != kWhite;
                else
                    ASSERT_EQ(framebuffer.At(x, y), kWhite) << "at " << x << ", " << y;
            }
        }
        EXPECT_TRUE(drewInside);
    }
}

TEST(Painter, FocusRectInvertsEveryOtherPixelFromTheCorner)
{
    Framebuffer framebuffer(7, 6, kWhite);
    Painter painter(framebuffer);
    painter.DrawFocusRect({0, 0, 7, 5});
    painter.DrawFocusRect({1, 5, 4, 1}); // one pixel high: no pixel is inverted twice
    // Inverted white is black, so the ink picks out exactly the inverted pixels. On the last row
    // the top and bottom sides coincide, and inverting there twice would bring the white back.
    EXPECT_EQ(Picture(framebuffer, kBlack), (std::vector<std::string>{
                                                "X.X.X.X",
                                                ".......",
                                                "X.....X",
                                                ".......",
                                                "X.X.X.X",
                                                ".X.X...",
                                            }));
}

TEST(Painter, GradientRunsFromTheFirstToTheLastColumn)
{
    Framebuffer framebuffer(5, 2, kWhite);
    Painter painter(framebuffer);
    // Five columns make four steps, so column 2 is exactly halfway: red 0x10 / 2 = 0x08, green
    // 0x84 / 2 = 0x42, blue (0x80 + 0xD0) / 2 = 0xA8.
    painter.FillRectWithGradient({0, 0, 5, 2}, Color::FromRgb(0x000080), Color::FromRgb(0x1084D0));
    EXPECT_EQ(framebuffer.At(0, 1), Color::FromRgb(0x000080));
    EXPECT_EQ(framebuffer.At(2, 0), Color::FromRgb(0x0842A8));
    EXPECT_EQ(framebuffer.At(4, 1), Color::FromRgb(0x1084D0));
}

TEST(Painter, ImagesBlendByAlpha)
{
    Framebuffer image(3, 1);
    image.Set(0, 0, {0, 0, 0, 0});
    image.Set(1, 0, {0, 0, 0, 255});
    image.Set(2, 0, {0, 0, 0, 128});
    Framebuffer framebuffer(3, 1, kWhite);
    Painter painter(framebuffer);
    painter.DrawImage({0, 0}, image);
    EXPECT_EQ(framebuffer.At(0, 0), kWhite);
    EXPECT_EQ(framebuffer.At(1, 0), kBlack);
    // Black at alpha 128 leaves 127 parts of 255 of the white, and the target stays opaque.
    EXPECT_EQ(framebuffer.At(2, 0), (Color{127, 127, 127, 255}));
}

// Text drawing and its mnemonic prefix.
class PainterText : public ::testing::Test {
protected:
    Framebuffer Draw(std::string_view text, TextFlags flags = TextFlags::None) const
    {
        // The text starts at x = 1, which the tests must add to any column they work out from text
        // widths.
        Framebuffer framebuffer(60, m_font.LineHeight() + 2, kWhite);
        Painter painter(framebuffer);
        painter.DrawText({1, 0}, text, m_font, kBlack, flags);
        return framebuffer;
    }

    // Draw places the top of the text at y = 0, so the baseline is at the ascent and the underline
    // is counted from there.
    int UnderlineRow() const { return m_font.Ascent() + m_font.UnderlineOffset(); }

    const Font& m_font = FontCache::DialogFont();
};

TEST_F(PainterText, UnderlinesExactlyTheMnemonicCharacter)
{
    // Letters without descenders, so the underline row holds only the line.
    const Framebuffer drawn = Draw("on&Mark");
    const int from = 1 + m_font.TextWidth("on");
    const int to = from + m_font.CharWidth('M');
    // Each column of the row is checked in both directions: black from the start of the M up to
    // but not including its end, and not black elsewhere.
    for (int x = 0; x < drawn.Width(); ++x)
        EXPECT_EQ(drawn.At(x, UnderlineRow()) == kBlack, x >= from && x < to) << "x = " << x;
}

TEST_F(PainterText, PrefixRules)
{
    // A doubled ampersand draws one, a trailing one draws nothing, and NoPrefix keeps it as a
    // character. TextWidth skips the prefix as well, so measured and drawn widths agree.
    EXPECT_EQ(Draw("Salt && Pepper"), Draw("Salt & Pepper", TextFlags::NoPrefix));
    EXPECT_EQ(Draw("Trailing&"), Draw("Trailing"));
    EXPECT_NE(Draw("R&D", TextFlags::NoPrefix), Draw("RD", TextFlags::NoPrefix));
    EXPECT_EQ(m_font.TextWidth("&Calculate"), m_font.TextWidth("Calculate"));
}

} // namespace

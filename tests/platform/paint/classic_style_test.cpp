#include "platform/paint/classic_metrics.h"
#include "platform/paint/classic_style.h"
#include "platform/paint/font_cache.h"
#include "platform/paint/framebuffer.h"
#include "platform/paint/painter.h"
#include "platform/paint/system_colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Hit testing relies on these rectangles matching what is painted.
TEST(ClassicStyle, ScrollBarThumbSpansTheTrackFromFirstToLastPosition)
{
    const Rect bar = {0, 0, 16, 116};
    const ScrollBarLook state = {.minimum = 0, .maximum = 39, .page = 10};
    const ScrollBarLayout top = ClassicStyle::LayoutVerticalScrollBar(bar, state);
    EXPECT_EQ(top.upArrow, (Rect{0, 0, 16, 16}));
    EXPECT_EQ(top.downArrow, (Rect{0, 100, 16, 16}));
    EXPECT_EQ(top.track, (Rect{0, 16, 16, 84}));
    EXPECT_EQ(top.thumb, (Rect{0, 16, 16, 21})); // a quarter of the items in view

    ScrollBarLook last = state;
    last.position = 30;
    EXPECT_EQ(ClassicStyle::LayoutVerticalScrollBar(bar, last).thumb.Bottom(), top.track.Bottom());
    last.position = 99; // past the end counts as the end
    EXPECT_EQ(ClassicStyle::LayoutVerticalScrollBar(bar, last).thumb.Bottom(), top.track.Bottom());

    ScrollBarLook everythingInView = state;
    everythingInView.page = 40;
    EXPECT_TRUE(ClassicStyle::LayoutVerticalScrollBar(bar, everythingInView).thumb.IsEmpty());
}

TEST(ClassicStyle, CaptionButtonsStandAtTheRightAndHiddenOnesHaveNoRect)
{
    const Rect caption = {4, 4, 300, ClassicMetrics::kCaptionHeight};
    const CaptionLook state = {.minimize = CaptionButtonState::Normal,
                                .maximize = CaptionButtonState::Disabled};
    const Rect close = ClassicStyle::CaptionButtonRect(caption, CaptionButton::Close, state);
    const Rect maximize = ClassicStyle::CaptionButtonRect(caption, CaptionButton::Maximize, state);
    const Rect minimize = ClassicStyle::CaptionButtonRect(caption, CaptionButton::Minimize, state);
    EXPECT_EQ(close, (Rect{286, 6, 16, 14}));
    EXPECT_EQ(maximize.Right(), close.Left() - 2);
    EXPECT_EQ(minimize.Right(), maximize.Left());
    EXPECT_TRUE(ClassicStyle::CaptionButtonRect(caption, CaptionButton::Minimize, {}).IsEmpty());
}

// "&Close\tAlt+F4": the text after the tab is a shortcut, drawn right-aligned
// in a column of its own, never as a tab glyph run into the label.
TEST(ClassicStyle, AMenuItemsShortcutStandsInAColumnOfItsOwnAtTheRight)
{
    using namespace ClassicMetrics;
    const Font& font = FontCache::DialogFont();
    const MenuItemLook items[] = {{"&Restore"}, {"&Close\tAlt+F4"}};
    const Size size = ClassicStyle::PopupMenuSize(items, font);
    EXPECT_EQ(size.width, font.TextWidth("&Restore") + MenuShortcutGap() + font.TextWidth("Alt+F4") +
                              2 * (MenuFrame() + MenuTextIndent()));

    Framebuffer pixels;
    pixels.Resize(size.width, size.height);
    Painter painter(pixels);
    ClassicStyle::PaintPopupMenu(painter, {0, 0, size.width, size.height}, items, -1, font);
    const Rect row = ClassicStyle::PopupMenuItemRect({0, 0, size.width, size.height}, items, 1, font);
    // The ink of the row: the label at the left, the shortcut ending at the
    // right indent, empty space between them.
    int rightmost = -1;
    std::vector<bool> inked(static_cast<std::size_t>(size.width));
    for (int y = row.y; y < row.Bottom(); ++y)
        for (int x = row.x; x < row.Right(); ++x)
            if (pixels.At(x, y) == SystemColor::MenuText) {
                inked[static_cast<std::size_t>(x)] = true;
                rightmost = std::max(rightmost, x);
            }
    EXPECT_NEAR(rightmost, row.Right() - MenuTextIndent() - 1, 1);
    const int labelEnd = row.x + MenuTextIndent() + font.TextWidth("&Close");
    const int shortcutStart = row.Right() - MenuTextIndent() - font.TextWidth("Alt+F4");
    for (int x = labelEnd + 1; x < shortcutStart - 1; ++x)
        EXPECT_FALSE(inked[static_cast<std::size_t>(x)]) << x;
}

} // namespace

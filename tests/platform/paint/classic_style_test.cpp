#include "platform/paint/classic_metrics.h"
#include "platform/paint/classic_style.h"

#include <gtest/gtest.h>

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

} // namespace

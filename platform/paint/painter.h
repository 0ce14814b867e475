#pragma once

#include "platform/paint/color.h"
#include "platform/paint/framebuffer.h"
#include "platform/paint/geometry.h"
#include "platform/paint/text_flags.h"

#include <string_view>
#include <vector>

class Font;
class Icon;

// Draws into a framebuffer. Coordinates are relative to the current origin,
// and nothing is drawn outside the current clip rectangle, which is always
// within the framebuffer. Every operation clips its whole area once and
// then writes rows directly, so no pixel costs more than a store or a blend.
class Painter {
public:
    explicit Painter(Framebuffer& target);

    // Narrows the clip to `rect` (intersected with the current clip). The
    // matching PopClip restores both the clip and the origin that were
    // current here, so a child is painted by push, translate, paint, pop.
    void PushClip(Rect rect);
    void PopClip();
    // Moves the origin; coordinates given afterwards are relative to it.
    void Translate(int dx, int dy);
    Point Origin() const { return m_states.back().origin; }
    // The current clip in the current coordinates.
    Rect ClipRect() const;

    void SetPixel(Point point, Color color);
    void FillRect(Rect rect, Color color);
    // Alternates two colours pixel by pixel, as the classic 50% brushes do;
    // `first` falls where x + y is even (relative to the origin).
    void FillRectWithCheckerboard(Rect rect, Color first, Color second);
    // A left-to-right gradient, `left` in the first column and `right` in
    // the last.
    void FillRectWithGradient(Rect rect, Color left, Color right);
    void DrawHorizontalLine(Point start, int length, Color color);
    void DrawVerticalLine(Point start, int length, Color color);
    // A one-pixel outline along the inside of `rect`.
    void DrawRect(Rect rect, Color color);
    // The dotted keyboard-focus outline along the inside of `rect`: every
    // other pixel, starting with the top-left corner, is inverted, so the
    // dots show on any background (dark on grey, yellow on navy).
    void DrawFocusRect(Rect rect);
    void InvertPixel(Point point);

    // One line of text with its top-left corner at `topLeft`. With the prefix
    // on, the mnemonic character is underlined.
    void DrawText(Point topLeft, std::string_view text, const Font& font, Color color,
                  TextFlags flags = TextFlags::None);

    // Draws an image blended by its alpha channel.
    void DrawImage(Point topLeft, const Framebuffer& image);
    void DrawIcon(Point topLeft, const Icon& icon);
    // Copies pixels as they are, alpha included.
    void Blit(Point topLeft, const Framebuffer& source, Rect sourceRect);
    void Blit(Point topLeft, const Framebuffer& source) { Blit(topLeft, source, source.Bounds()); }

private:
    struct State {
        Rect clip; // in framebuffer coordinates
        Point origin;
    };

    // `rect` in framebuffer coordinates, cut to the clip.
    Rect ToClippedDevice(Rect rect) const;
    void FillDevice(Rect deviceRect, Color color);
    void BlendCoverage(Point deviceTopLeft, int width, int height, const std::uint8_t* coverage,
                       Color color);

    Framebuffer& m_target;
    std::vector<State> m_states;
};

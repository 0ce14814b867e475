// Sections:
//   1. Edge table and drawing helpers
//   2. 3-D edges and text
//   3. Buttons and static controls
//   4. Edit and list controls
//   5. Scroll bars
//   6. Menus and tooltips
//   7. Window frames and captions

#include "platform/paint/classic_style.h"

#include "platform/paint/classic_glyphs.h"
#include "platform/paint/classic_metrics.h"
#include "platform/paint/display_scale.h"
#include "platform/paint/icon.h"
#include "platform/paint/system_colors.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

using namespace ClassicMetrics;
using DisplayScale::Factor;
using DisplayScale::Px;

// ---- 1. Edge table and drawing helpers ------------------------------------

// One line of pixels round a rectangle. The bottom-right colour owns the two
// corners where the colours meet (top right and bottom left).
struct Ring {
    Color topLeft;
    Color bottomRight;
};

struct EdgeLook {
    // 1 or 2. With 1 the inner ring is left empty in the table and PaintEdge does not draw it.
    // EdgeWidth is derived from the same number.
    int rings;
    Ring outer;
    Ring inner;
};

constexpr Color kFace = SystemColor::ButtonFace;
constexpr Color kHighlight = SystemColor::ButtonHighlight;
constexpr Color kLight = SystemColor::ButtonLight;
constexpr Color kShadow = SystemColor::ButtonShadow;
constexpr Color kDark = SystemColor::ButtonDarkShadow;

// Indexed by Edge.
constexpr std::array<EdgeLook, 8> kEdgeLooks = {{
    {2, {kHighlight, kDark}, {kLight, kShadow}},       // ButtonRaised
    {2, {kDark, kDark}, {kShadow, kShadow}},           // ButtonPushed
    {1, {kShadow, kShadow}, {}},                       // FlatPushed
    {2, {kLight, kDark}, {kHighlight, kShadow}},       // WindowRaised
    {2, {kShadow, kHighlight}, {kDark, kLight}},       // Sunken
    {1, {kShadow, kHighlight}, {}},                    // StaticSunken
    {1, {kHighlight, kShadow}, {}},                    // ThinRaised
    {2, {kShadow, kHighlight}, {kHighlight, kShadow}}, // Etched
}};

// The value is used as an index without a check, so a new Edge needs a row at the matching place
// in kEdgeLooks and a larger array.
const EdgeLook& LookOf(Edge edge)
{
    return kEdgeLooks[static_cast<std::size_t>(edge)];
}

void PaintRing(Painter& painter, Rect rect, Ring ring)
{
    if (rect.IsEmpty())
        return;
    // The top and left lines stop one pixel short and the other two run the full length. In a
    // rectangle 10 wide the top line covers columns 0 to 8, and column 9 belongs to the right line
    // from top to bottom.
    painter.DrawHorizontalLine(rect.TopLeft(), rect.width - 1, ring.topLeft);
    painter.DrawVerticalLine(rect.TopLeft(), rect.height - 1, ring.topLeft);
    painter.DrawHorizontalLine({rect.Left(), rect.Bottom() - 1}, rect.width, ring.bottomRight);
    painter.DrawVerticalLine({rect.Right() - 1, rect.Top()}, rect.height, ring.bottomRight);
}

using PixelRows = std::span<const std::string_view>;

// The width is that of the first row, so the rows of a picture must all be equally long. A picture
// without rows is 0 by 0.
Size SizeOf(PixelRows rows)
{
    return {rows.empty() ? 0 : static_cast<int>(rows.front().size()),
            static_cast<int>(rows.size())};
}

// The size of a picture as drawn: each of its pixels a square of Factor().
Size ScaledSizeOf(PixelRows rows)
{
    const Size size = SizeOf(rows);
    return {size.width * Factor(), size.height * Factor()};
}

// Draws each pixel whose character `colorOf` gives a colour for, as a square
// of Factor() pixels, so that a picture keeps its sharp edges when it grows.
template <typename ColorOf>
void PaintRows(Painter& painter, Point topLeft, PixelRows rows, ColorOf colorOf)
{
    // One classic pixel becomes a square with this side; positions and sizes below are multiplied
    // by it alike, so that neighbouring squares meet without gaps.
    const int factor = Factor();
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const std::optional<Color> color = colorOf(rows[y][x]);
            // No colour means the pixel is left as it is, and whatever was painted before shows
            // through.
            if (!color)
                continue;
            // At factor 2 the character in column 3 of row 1 lands at offset (6, 2) and covers 2
            // by 2 pixels.
            const Point at = topLeft.Translated(static_cast<int>(x) * factor,
                                                static_cast<int>(y) * factor);
            if (factor == 1)
                painter.SetPixel(at, *color);
            else
                painter.FillRect({at.x, at.y, factor, factor}, *color);
        }
    }
}

// A one-pixel outline of the look, Factor() pixels thick.
void PaintFrame(Painter& painter, Rect rect, Color color)
{
    // Each outline lies one pixel further in than the last, so a thicker frame grows inwards and
    // never leaves the rectangle.
    for (int i = 0; i < Factor(); ++i)
        painter.DrawRect(rect.Deflated(i), color);
}

void PaintGlyph(Painter& painter, Point topLeft, PixelRows rows, Color color)
{
    PaintRows(painter, topLeft, rows, [color](char c) -> std::optional<Color> {
        // Only the dot is transparent; any other character is drawn in the one colour, so pictures
        // with several colours need PaintRows with a mapping of their own.
        if (c == '.')
            return std::nullopt;
        return color;
    });
}

// A disabled symbol is grey with a white shadow, like disabled text.
void PaintGlyphInState(Painter& painter, Point topLeft, PixelRows rows, bool enabled)
{
    if (enabled) {
        PaintGlyph(painter, topLeft, rows, SystemColor::ButtonText);
        return;
    }
    // The white copy goes first, one classic pixel down and right, so that the grey symbol covers
    // it where the two overlap.
    PaintGlyph(painter, topLeft.Translated(Factor(), Factor()), rows, kHighlight);
    PaintGlyph(painter, topLeft, rows, kShadow);
}

// An odd remainder goes to the right and bottom: a picture 7 wide in 16 starts at 4 and leaves 5
// after it. A picture larger than the rectangle starts outside it, at a negative offset.
Point CenteredIn(Rect rect, Size size)
{
    return {rect.x + (rect.width - size.width) / 2, rect.y + (rect.height - size.height) / 2};
}

// Centres the height of a line, not of the letters in it. A line of 13 in a rectangle 20 high
// starts 3 pixels down; a line taller than the rectangle starts above it, which is why callers set
// a clip.
int CenteredTextTop(Rect rect, const Font& font)
{
    return rect.y + (rect.height - font.LineHeight()) / 2;
}

// A scroll bar or combo box arrow button.
void PaintArrowButton(Painter& painter, Rect rect, PixelRows arrow, bool pressed, bool enabled)
{
    // The pressed edge has one ring and the raised edge two. Filling what PaintEdge returns keeps
    // the face right up to whichever edge was drawn, so no ring of the other state stays behind.
    const Rect inside =
        ClassicStyle::PaintEdge(painter, rect, pressed ? Edge::FlatPushed : Edge::ButtonRaised);
    painter.FillRect(inside, kFace);
    Point glyph = CenteredIn(rect, ScaledSizeOf(arrow));
    // Moving the arrow by one classic pixel makes the button look pushed in; the captions of push
    // buttons and the window's caption buttons move the same way.
    if (pressed)
        glyph = glyph.Translated(Factor(), Factor());
    PaintGlyphInState(painter, glyph, arrow, enabled);
}

} // namespace

// ---- 2. 3-D edges and text --------------------------------------------------

Rect ClassicStyle::PaintEdge(Painter& painter, Rect rect, Edge edge)
{
    // Each ring is Factor() lines of its colours.
    const EdgeLook& look = LookOf(edge);
    // The outer ring takes the first Factor() lines and the inner ring the next. At factor 2 an
    // edge with two rings draws the outer one at depths 0 and 1 and the inner one at 2 and 3.
    const int factor = Factor();
    for (int i = 0; i < factor; ++i)
        PaintRing(painter, rect.Deflated(i), look.outer);
    if (look.rings == 2)
        for (int i = 0; i < factor; ++i)
            PaintRing(painter, rect.Deflated(factor + i), look.inner);
    // What is left for the content. EdgeWidth has to agree with the number of lines drawn above,
    // or callers that fill this area would leave a gap or paint over the edge.
    return rect.Deflated(EdgeWidth(edge));
}

// Lets layout code know the thickness without painting; PaintEdge and PaintWindowFrame rely on it
// as well.
int ClassicStyle::EdgeWidth(Edge edge)
{
    return DisplayScale::Lines(LookOf(edge).rings);
}

void ClassicStyle::PaintEmbossedText(Painter& painter, Point topLeft, std::string_view text,
                                     const Font& font, TextFlags flags)
{
    // Same order as for disabled symbols: the light copy lies under the grey text. Both use the
    // same flags, or the two copies would not match letter for letter.
    painter.DrawText(topLeft.Translated(Factor(), Factor()), text, font, kHighlight, flags);
    painter.DrawText(topLeft, text, font, SystemColor::GrayText, flags);
}

// ---- 3. Buttons and static controls ----------------------------------------

void ClassicStyle::PaintPushButton(Painter& painter, Rect rect, std::string_view text,
                                   const Font& font, const PushButtonLook& state)
{
    Rect inside;
    // Tested before isDefault, so a default button loses its dark frame for as long as it is held
    // down.
    if (state.pressed) {
        inside = PaintEdge(painter, rect, Edge::ButtonPushed);
    } else if (state.isDefault) {
        PaintFrame(painter, rect, kDark);
        // The raised edge moves in by the thickness of the dark frame, so the button as a whole
        // keeps its size.
        inside = PaintEdge(painter, rect.Deflated(Factor()), Edge::ButtonRaised);
    } else {
        inside = PaintEdge(painter, rect, Edge::ButtonRaised);
    }
    painter.FillRect(inside, kFace);

    // Centred in the whole rectangle rather than in what the edge leaves, so the caption stays in
    // place when the default frame comes and goes.
    Point textAt = {rect.x + (rect.width - font.TextWidth(text)) / 2, CenteredTextTop(rect, font)};
    if (state.pressed)
        textAt = textAt.Translated(Factor(), Factor());
    // A caption wider than the button starts left of it; the clip cuts it on both sides before it
    // reaches the edge.
    painter.PushClip(inside);
    if (state.enabled)
        painter.DrawText(textAt, text, font, SystemColor::ButtonText);
    else
        PaintEmbossedText(painter, textAt, text, font);
    painter.PopClip();

    // Drawn after the clip is gone and measured from the outside of the button, so it sits at the
    // same place in each state.
    if (state.focused)
        painter.DrawFocusRect(rect.Deflated(Px(4)));
}

void ClassicStyle::PaintRadioButton(Painter& painter, Rect rect, std::string_view text,
                                    const Font& font, const RadioButtonLook& state)
{
    // The whole button is painted, so that it can be repainted alone.
    painter.FillRect(rect, kFace);
    // Text, glyph and focus rectangle may all be larger than the control; none of them may mark
    // the pixels of its neighbours.
    painter.PushClip(rect);
    // The glyph stands at the left edge, centred in the height. In a control 16 high at 96 DPI it
    // starts (16 - 12) / 2 = 2 pixels down.
    const Point glyph = {rect.x, rect.y + (rect.height - RadioSize()) / 2};
    // Pressed and disabled buttons get a face-coloured well; the dot and the text depend on
    // enabled alone.
    const Color well = (state.pressed || !state.enabled) ? kFace : SystemColor::Window;
    PaintRows(painter, glyph, ClassicGlyphs::kRadioFrame, [well](char c) -> std::optional<Color> {
        switch (c) {
        case 'S': return kShadow;
        case 'D': return kDark;
        case 'H': return kHighlight;
        case 'L': return kLight;
        case 'W': return well;
        // The dots at the corners of the picture keep the face colour painted before.
        default: return std::nullopt;
        }
    });
    // The dot's picture has the same 12 by 12 grid as the frame, so both are drawn from the same
    // point and need no offset.
    if (state.checked)
        PaintGlyph(painter, glyph, ClassicGlyphs::kRadioDot,
                   state.enabled ? SystemColor::WindowText : SystemColor::GrayText);

    const Point textAt = {rect.x + RadioSize() + RadioTextGap(), CenteredTextTop(rect, font)};
    if (state.enabled)
        painter.DrawText(textAt, text, font, SystemColor::ButtonText);
    else
        PaintEmbossedText(painter, textAt, text, font);
    // Surrounds the text, not the glyph, with one pixel to spare on each side: text of 40 by 13
    // gets a rectangle of 42 by 15.
    if (state.focused)
        painter.DrawFocusRect(
            {textAt.x - 1, textAt.y - 1, font.TextWidth(text) + 2, font.LineHeight() + 2});
    painter.PopClip();
}

void ClassicStyle::PaintGroupBox(Painter& painter, Rect rect, std::string_view text,
                                 const Font& font, bool enabled)
{
    painter.PushClip(rect);
    // The groove starts halfway down the caption's line, so that the caption seems to sit on it: 6
    // pixels down for a line of 13. This holds without a caption too.
    const int lineTop = rect.y + font.LineHeight() / 2;
    // Only the groove is drawn and the inside is not filled, so the controls that stand in the box
    // are not painted over.
    PaintEdge(painter, Rect::FromEdges(rect.Left(), lineTop, rect.Right(), rect.Bottom()),
              Edge::Etched);
    if (!text.empty()) {
        // The caption breaks the groove, with a little room on each side.
        const Point textAt = {rect.x + GroupBoxTextIndent(), rect.y};
        // Covers the groove behind the caption and 2 pixels to each side: a caption 30 wide clears
        // 34, starting 2 before the text. It must come after the groove and before the text.
        painter.FillRect({textAt.x - Px(2), rect.y, font.TextWidth(text) + Px(4), font.LineHeight()},
                         kFace);
        if (enabled)
            painter.DrawText(textAt, text, font, SystemColor::ButtonText);
        else
            PaintEmbossedText(painter, textAt, text, font);
    }
    painter.PopClip();
}

void ClassicStyle::PaintStaticText(Painter& painter, Rect rect, std::string_view text,
                                   const Font& font, TextFlags flags, bool enabled)
{
    // The text is blended over its ground, so the ground is laid first: a
    // repaint on its own then gives the same pixels as the first paint.
    painter.PushClip(rect);
    painter.FillRect(rect, kFace);
    int y = rect.y;
    // Each line is drawn with the flags it was wrapped with, so that the widths used for the
    // breaks match what is painted.
    for (const std::string_view line : font.WrapText(text, rect.width, flags)) {
        // A line that starts above the bottom is still drawn and cut by the clip. With a height of
        // 30 and lines of 13, the lines at 0, 13 and 26 appear, the last one in part.
        if (y >= rect.Bottom())
            break;
        if (enabled)
            painter.DrawText({rect.x, y}, line, font, SystemColor::WindowText, flags);
        else
            PaintEmbossedText(painter, {rect.x, y}, line, font, flags);
        y += font.LineHeight();
    }
    painter.PopClip();
}

void ClassicStyle::PaintStaticIcon(Painter& painter, Rect rect, const Icon& icon)
{
    painter.PushClip(rect);
    // Laid first for the parts that the icon does not cover: it stands in the top left corner and
    // is not stretched to the control.
    painter.FillRect(rect, kFace);
    // At factor 1 the icon is drawn as it is, which spares making a scaled copy on each paint.
    if (Factor() == 1)
        painter.DrawIcon(rect.TopLeft(), icon);
    else
        painter.DrawIcon(rect.TopLeft(), icon.ScaledTo(StaticIconSize(icon)));
    painter.PopClip();
}

Size ClassicStyle::StaticIconSize(const Icon& icon)
{
    return {icon.Width() * Factor(), icon.Height() * Factor()};
}

// ---- 4. Edit and list controls ---------------------------------------------

Rect ClassicStyle::EditTextArea(Rect rect, bool border)
{
    // Without a border there is no bevel to leave out, but the side margins stay. At 96 DPI a
    // bordered box 100 wide has text from 4 to 96.
    const Rect inside = border ? rect.Deflated(BevelWidth()) : rect;
    return Rect::FromEdges(inside.Left() + EditMargin(), inside.Top(), inside.Right() - EditMargin(),
                           inside.Bottom());
}

Point ClassicStyle::EditTextOrigin(Rect rect, const Font& font, bool border)
{
    const Rect area = EditTextArea(rect, border);
    // In a box lower than its line the text starts at the top instead of above it, so the upper
    // part of the letters stays visible.
    return {area.x, area.y + std::max(0, (area.height - font.LineHeight()) / 2)};
}

void ClassicStyle::PaintEdit(Painter& painter, Rect rect, const Font& font, const EditLook& state)
{
    const Rect inside = state.border ? PaintEdge(painter, rect, Edge::Sunken) : rect;
    // Read-only and disabled boxes share the grey ground; only a disabled box also gets grey text.
    const bool grey = state.readOnly || !state.enabled;
    painter.FillRect(inside, grey ? kFace : SystemColor::Window);

    // Text, selection and caret are all placed from this origin, so they scroll together. With
    // scrollX at 30 the first character lies 30 pixels left of the text area and is clipped.
    const Point origin = EditTextOrigin(rect, font, state.border).Translated(-state.scrollX, 0);
    const std::string_view text = state.text;
    // The text keeps to its area; the caret may stand in the right margin
    // after a text that fills the area.
    painter.PushClip(EditTextArea(rect, state.border));
    painter.DrawText(origin, text, font,
                     state.enabled ? SystemColor::WindowText : SystemColor::GrayText,
                     TextFlags::NoPrefix);
    // The two ends may come in either order and may lie beyond the text. Start 7 and end 2 in a
    // text of 5 characters give the range 2 to 5; substr below relies on from being within the
    // text.
    const std::size_t from = std::min({state.selectionStart, state.selectionEnd, text.size()});
    const std::size_t to =
        std::min(std::max(state.selectionStart, state.selectionEnd), text.size());
    // The selection shows only while the box has the focus; an empty range draws nothing.
    if (state.focused && from < to) {
        // Both ends are measured in the whole text and not in the selected part, so the highlight
        // lines up with the text drawn above.
        const int left = origin.x + font.CaretX(text, from);
        const int right = origin.x + font.CaretX(text, to);
        painter.FillRect({left, origin.y, right - left, font.LineHeight()}, SystemColor::Highlight);
        // Drawn over the first copy: the highlight has just covered those characters, and they
        // return in the highlight's text colour.
        painter.DrawText({left, origin.y}, text.substr(from, to - from), font,
                         SystemColor::HighlightText, TextFlags::NoPrefix);
    }
    painter.PopClip();
    if (state.focused && state.caretVisible) {
        // The caret inverts what it covers, so it shows on the selection too.
        painter.PushClip(inside);
        // Comes last, because inverting needs the finished pixels beneath it, the selection
        // included.
        const int left = origin.x + font.CaretX(text, state.caret);
        // One classic pixel wide, so it grows with the display like the bevels.
        for (int x = left; x < left + Factor(); ++x)
            for (int y = origin.y; y < origin.y + font.LineHeight(); ++y)
                painter.InvertPixel({x, y});
        painter.PopClip();
    }
}

Rect ClassicStyle::ComboBoxArrowRect(Rect rect)
{
    const Rect inside = rect.Deflated(BevelWidth());
    // Stands inside the bevel at the right and takes the full inner height. At 96 DPI a box of 100
    // by 21 has its button at x 82, y 2, 16 wide and 17 high.
    return {inside.Right() - ScrollBarWidth(), inside.y, ScrollBarWidth(), inside.height};
}

int ClassicStyle::ComboBoxHeight(int lineHeight)
{
    // The bevel and a small gap above and below the line: 13 gives 13 + 2 * (2 + 2) = 21 at 96
    // DPI.
    return lineHeight + 2 * (BevelWidth() + ComboTextFrame());
}

void ClassicStyle::PaintComboBox(Painter& painter, Rect rect, const Font& font,
                                 const ComboBoxLook& state)
{
    const Rect inside = PaintEdge(painter, rect, Edge::Sunken);
    // Fills the part under the arrow button as well; the button is then painted on top, so this
    // order must stay.
    painter.FillRect(inside, state.enabled ? SystemColor::Window : kFace);
    const Rect arrow = ComboBoxArrowRect(rect);
    PaintArrowButton(painter, arrow, ClassicGlyphs::kDownArrow, state.arrowPressed, state.enabled);

    // The focus highlight leaves a pixel of the field's colour round it.
    const Rect field =
        Rect::FromEdges(inside.Left(), inside.Top(), arrow.Left(), inside.Bottom()).Deflated(Factor());
    Color textColor = state.enabled ? SystemColor::WindowText : SystemColor::GrayText;
    // A disabled box shows no focus, even if the state says that it has it.
    if (state.focused && state.enabled) {
        painter.FillRect(field, SystemColor::Highlight);
        textColor = SystemColor::HighlightText;
    }
    // Keeps a long text off the arrow button and out of the pixel round the highlight.
    painter.PushClip(field);
    painter.DrawText({field.x + Px(2), CenteredTextTop(field, font)}, state.text, font, textColor,
                     TextFlags::NoPrefix);
    painter.PopClip();
    if (state.focused && state.enabled)
        painter.DrawFocusRect(field);
}

int ClassicStyle::DropDownListHeight(int rows, int itemHeight)
{
    // The reverse of DropDownListItemsArea: 5 rows of 13 need 65 and the frame 2 more, 67 at 96
    // DPI, so that the rows fit without a remainder.
    return rows * itemHeight + 2 * ListFrame();
}

Rect ClassicStyle::DropDownListItemsArea(Rect rect, bool scrollBar)
{
    Rect items = rect.Deflated(ListFrame());
    // Gives up exactly the strip that DropDownListScrollBarRect returns, so rows and scroll bar
    // meet without overlapping.
    if (scrollBar)
        items.width -= ScrollBarWidth();
    return items;
}

Rect ClassicStyle::DropDownListScrollBarRect(Rect rect)
{
    const Rect inside = rect.Deflated(ListFrame());
    return {inside.Right() - ScrollBarWidth(), inside.y, ScrollBarWidth(), inside.height};
}

// The row is counted from the first one visible, not from the first item. It is not checked
// against the area, so a large row gives a rectangle below the list.
Rect ClassicStyle::DropDownListItemRect(Rect rect, int itemHeight, int row, bool scrollBar)
{
    const Rect items = DropDownListItemsArea(rect, scrollBar);
    return {items.x, items.y + row * itemHeight, items.width, itemHeight};
}

void ClassicStyle::PaintDropDownList(Painter& painter, Rect rect, const Font& font,
                                     const ListBoxLook& state, const ScrollBarLook& scroll)
{
    PaintFrame(painter, rect, SystemColor::WindowFrame);
    const Rect items = DropDownListItemsArea(rect, state.scrollBar);
    // Without a scroll bar its look is not read at all.
    if (state.scrollBar)
        PaintVerticalScrollBar(painter, DropDownListScrollBarRect(rect), scroll);
    painter.FillRect(items, SystemColor::Window);

    painter.PushClip(items);
    const int count = static_cast<int>(state.items.size());
    // Starts at the item scrolled to the top and ends with the items or at the bottom of the area.
    // A last row that fits only in part is drawn and clipped.
    for (int row = 0; state.topIndex + row < count; ++row) {
        const Rect item = DropDownListItemRect(rect, state.itemHeight, row, state.scrollBar);
        if (item.y >= items.Bottom())
            break;
        const int index = state.topIndex + row;
        // Compares the index in the whole list, not the row, so the highlight scrolls along with
        // its item. An index that no item has, such as -1, lights nothing.
        const bool lit = index == state.highlighted;
        if (lit)
            painter.FillRect(item, SystemColor::Highlight);
        painter.DrawText({item.x + ListTextIndent(), CenteredTextTop(item, font)},
                         state.items[static_cast<std::size_t>(index)], font,
                         lit ? SystemColor::HighlightText : SystemColor::WindowText,
                         TextFlags::NoPrefix);
        // Drawn after the text and inside the item, so it lies on top of the highlight.
        if (lit)
            painter.DrawFocusRect(item);
    }
    painter.PopClip();
}

// ---- 5. Scroll bars ----------------------------------------------------------

ScrollBarLayout ClassicStyle::LayoutVerticalScrollBar(Rect rect, const ScrollBarLook& state)
{
    ScrollBarLayout layout;
    // In a short bar the arrows share the height: at 96 DPI a bar 20 high has two arrows of 10 and
    // a track of zero height.
    const int arrowHeight = std::min(ScrollArrowHeight(), rect.height / 2);
    layout.upArrow = {rect.x, rect.y, rect.width, arrowHeight};
    layout.downArrow = {rect.x, rect.Bottom() - arrowHeight, rect.width, arrowHeight};
    layout.track =
        Rect::FromEdges(rect.Left(), layout.upArrow.Bottom(), rect.Right(), layout.downArrow.Top());
    // A thumb of zero height means that there is nothing to scroll. The early returns below leave
    // it so, and PaintVerticalScrollBar draws the arrows disabled because of it.
    layout.thumb = {rect.x, layout.track.y, rect.width, 0};

    // Both ends count: 0 to 99 are 100 positions.
    const int range = state.maximum - state.minimum + 1;
    // Beyond this point the page is at least 1 and the range is larger, so neither of the
    // divisions below can be by zero.
    if (!state.enabled || state.page <= 0 || range <= state.page)
        return layout;
    // The thumb is to the track as the page is to the range. A bar 200 high has a track of 168 at
    // 96 DPI; a page of 20 in 100 gives 33, rounded down. The minimum keeps it large enough to
    // grab in long ranges.
    const int length = std::max(MinimumThumbLength(), layout.track.height * state.page / range);
    // The proportional length always fits, so this happens only if the track is shorter than the
    // minimum thumb.
    if (length > layout.track.height)
        return layout;
    // The last position is the one that shows the final page: 100 - 20 = 80.
    const int lastPosition = range - state.page;
    const int position = std::clamp(state.position - state.minimum, 0, lastPosition);
    // The thumb travels over what the track has left beside it. With 168 - 33 = 135 to spare,
    // position 40 of 80 puts it 67 down, and position 80 puts it 135 down, where it ends flush
    // with the track.
    layout.thumb.y = layout.track.y + (layout.track.height - length) * position / lastPosition;
    layout.thumb.height = length;
    return layout;
}

void ClassicStyle::PaintVerticalScrollBar(Painter& painter, Rect rect, const ScrollBarLook& state)
{
    const ScrollBarLayout layout = LayoutVerticalScrollBar(rect, state);
    // Taken from the layout instead of from state.enabled, so a bar whose content fits, or whose
    // thumb has no room, looks disabled too.
    const bool scrollable = !layout.thumb.IsEmpty();
    PaintArrowButton(painter, layout.upArrow, ClassicGlyphs::kUpArrow,
                     scrollable && state.pressed == ScrollBarPart::UpArrow, scrollable);
    PaintArrowButton(painter, layout.downArrow, ClassicGlyphs::kDownArrow,
                     scrollable && state.pressed == ScrollBarPart::DownArrow, scrollable);

    // The track is the classic 50% pattern; the part held down is inverted.
    painter.FillRectWithCheckerboard(layout.track, kHighlight, SystemColor::ScrollBar);
    // With no thumb there are no page areas to show as held down, and the plain pattern is all
    // that is needed.
    if (!scrollable)
        return;
    // Written out as constants, not computed: they belong to the two colours of the track pattern
    // and have to change with them.
    constexpr Color kInvertedHighlight = Color::FromRgb(0x000000);
    constexpr Color kInvertedScrollBar = Color::FromRgb(0x3F3F3F);
    // Runs from the up arrow to the thumb; its counterpart runs from the thumb to the down arrow.
    // Both cover the plain pattern painted above.
    if (state.pressed == ScrollBarPart::PageUp)
        painter.FillRectWithCheckerboard(
            Rect::FromEdges(rect.Left(), layout.track.Top(), rect.Right(), layout.thumb.Top()),
            kInvertedHighlight, kInvertedScrollBar);
    if (state.pressed == ScrollBarPart::PageDown)
        painter.FillRectWithCheckerboard(Rect::FromEdges(rect.Left(), layout.thumb.Bottom(),
                                                         rect.Right(), layout.track.Bottom()),
                                         kInvertedHighlight, kInvertedScrollBar);
    // PaintEdge runs first, as the argument, and returns the area inside the thumb's edge that is
    // then filled.
    painter.FillRect(PaintEdge(painter, layout.thumb, Edge::ButtonRaised), kFace);
}

// ---- 6. Menus and tooltips ---------------------------------------------------

int ClassicStyle::MenuBarHeight(const Font& font)
{
    // Follows the font instead of the fixed metric: a line of 13 gives 19 at 96 DPI.
    return font.LineHeight() + Px(6);
}

Rect ClassicStyle::MenuBarItemRect(Rect bar, std::span<const std::string_view> titles,
                                   std::size_t index, const Font& font)
{
    // Adds up the widths of the titles before this one, so items touch and have no gaps. An index
    // past the end gives an empty rectangle after the last title.
    int x = bar.x;
    for (std::size_t i = 0; i < index && i < titles.size(); ++i)
        x += font.TextWidth(titles[i]) + 2 * MenuBarItemPadding();
    const int width =
        index < titles.size() ? font.TextWidth(titles[index]) + 2 * MenuBarItemPadding() : 0;
    // One classic pixel stays free above and below, so the highlight does not fill the bar's full
    // height.
    return {x, bar.y + Factor(), width, bar.height - 2 * Factor()};
}

void ClassicStyle::PaintMenuBar(Painter& painter, Rect bar,
                                std::span<const std::string_view> titles, int highlighted,
                                const Font& font)
{
    painter.FillRect(bar, SystemColor::Menu);
    painter.PushClip(bar);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const Rect item = MenuBarItemRect(bar, titles, i, font);
        // The index is cast to int so that -1, or any other value that no title has, lights
        // nothing.
        const bool lit = static_cast<int>(i) == highlighted;
        if (lit)
            painter.FillRect(item, SystemColor::Highlight);
        // Starts one padding in from the left; MenuBarItemRect counted two, so the other is left
        // on the right and the highlight is even. The text must be measured and drawn with the
        // same flags.
        painter.DrawText({item.x + MenuBarItemPadding(), CenteredTextTop(item, font)}, titles[i],
                         font, lit ? SystemColor::HighlightText : SystemColor::MenuText);
    }
    painter.PopClip();
}

namespace {

// Shared by PopupMenuSize and PopupMenuItemRect, so that the menu is exactly as high as its items
// together. At 96 DPI a line of 13 gives 17, a separator 9.
int PopupItemHeight(const MenuItemLook& item, const Font& font)
{
    return item.separator ? MenuSeparatorHeight() : font.LineHeight() + Px(4);
}

// Views into the item's own text, valid only as long as that text is.
struct ItemTexts {
    std::string_view label;
    std::string_view shortcut;
};

ItemTexts SplitAtTab(std::string_view text)
{
    // The first tab divides the two: "Open\tCtrl+O" gives "Open" and "Ctrl+O". Without a tab the
    // whole text is the label and the shortcut is empty.
    const auto tab = text.find('\t');
    if (tab == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

} // namespace

Size ClassicStyle::PopupMenuSize(std::span<const MenuItemLook> items, const Font& font)
{
    // Labels and shortcuts are measured as two columns, so the widest of each may come from
    // different items.
    int labelWidth = 0;
    int shortcutWidth = 0;
    int height = 0;
    for (const MenuItemLook& item : items) {
        if (!item.separator) {
            const ItemTexts texts = SplitAtTab(item.text);
            labelWidth = std::max(labelWidth, font.TextWidth(texts.label));
            if (!texts.shortcut.empty())
                shortcutWidth = std::max(shortcutWidth, font.TextWidth(texts.shortcut, TextFlags::NoPrefix));
        }
        // Separators add to the height but not to the width.
        height += PopupItemHeight(item, font);
    }
    // The gap counts only if some item has a shortcut. A widest label of 60 and shortcut of 35
    // give 60 + 12 + 35 = 107, and with frame and indent on both sides 107 + 2 * (3 + 18) = 149 at
    // 96 DPI.
    const int textWidth = labelWidth + (shortcutWidth > 0 ? MenuShortcutGap() + shortcutWidth : 0);
    return {textWidth + 2 * (MenuFrame() + MenuTextIndent()), height + 2 * MenuFrame()};
}

Rect ClassicStyle::PopupMenuItemRect(Rect menu, std::span<const MenuItemLook> items,
                                     std::size_t index, const Font& font)
{
    // Sums the heights of the items before this one, as separators are lower than the rest. After
    // one item of 17 and a separator of 9 the next starts at 3 + 17 + 9 = 29. An index past the
    // end gives zero height.
    int y = menu.y + MenuFrame();
    for (std::size_t i = 0; i < index && i < items.size(); ++i)
        y += PopupItemHeight(items[i], font);
    const int height = index < items.size() ? PopupItemHeight(items[index], font) : 0;
    return {menu.x + MenuFrame(), y, menu.width - 2 * MenuFrame(), height};
}

void ClassicStyle::PaintPopupMenu(Painter& painter, Rect menu, std::span<const MenuItemLook> items,
                                  int highlighted, const Font& font)
{
    const Rect inside = PaintEdge(painter, menu, Edge::WindowRaised);
    painter.FillRect(inside, SystemColor::Menu);
    painter.PushClip(inside);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Rect item = PopupMenuItemRect(menu, items, i, font);
        if (items[i].separator) {
            const int line = Factor();
            // The dark and the light line meet at the middle of the item: in a height of 9 at
            // factor 1 they take rows 3 and 4, and look like a groove.
            const int y = item.y + item.height / 2 - line;
            painter.FillRect({item.x + line, y, item.width - 2 * line, line}, kShadow);
            painter.FillRect({item.x + line, y + line, item.width - 2 * line, line}, kHighlight);
            // A separator has no text and is never lit, even if highlighted holds its index.
            continue;
        }
        const bool lit = static_cast<int>(i) == highlighted;
        if (lit)
            painter.FillRect(item, SystemColor::Highlight);
        const ItemTexts texts = SplitAtTab(items[i].text);
        const int top = CenteredTextTop(item, font);
        const Point labelAt = {item.x + MenuTextIndent(), top};
        // Shortcuts end at a common right edge; the indent there is as wide as the one before the
        // labels, as PopupMenuSize allowed for.
        const Point shortcutAt = {item.Right() - MenuTextIndent() -
                                      font.TextWidth(texts.shortcut, TextFlags::NoPrefix),
                                  top};
        // A greyed item is embossed on the menu's ground but drawn in plain grey on the highlight,
        // without the light copy beneath.
        const auto draw = [&](Point at, std::string_view text, TextFlags flags) {
            if (items[i].grayed && !lit)
                PaintEmbossedText(painter, at, text, font, flags);
            else if (items[i].grayed)
                painter.DrawText(at, text, font, SystemColor::GrayText, flags);
            else
                painter.DrawText(at, text, font, lit ? SystemColor::HighlightText : SystemColor::MenuText,
                                 flags);
        };
        // Label and shortcut use the flags they were measured with in PopupMenuSize; in a shortcut
        // no character is treated as a prefix.
        draw(labelAt, texts.label, TextFlags::None);
        if (!texts.shortcut.empty())
            draw(shortcutAt, texts.shortcut, TextFlags::NoPrefix);
    }
    painter.PopClip();
}

Size ClassicStyle::ToolTipSize(std::string_view text, const Font& font)
{
    // Border and padding on each side: a text of 50 by 13 gives 58 by 17 at 96 DPI.
    return {font.TextWidth(text, TextFlags::NoPrefix) + 2 * (Factor() + ToolTipPaddingX()),
            font.LineHeight() + 2 * (Factor() + ToolTipPaddingY())};
}

void ClassicStyle::PaintToolTip(Painter& painter, Rect rect, std::string_view text,
                                const Font& font)
{
    painter.FillRect(rect, SystemColor::InfoBackground);
    PaintFrame(painter, rect, SystemColor::InfoText);
    painter.PushClip(rect.Deflated(Factor()));
    // The same insets as in ToolTipSize, so a rectangle of that size fits the text exactly; in a
    // smaller one the clip protects the border.
    painter.DrawText({rect.x + Factor() + ToolTipPaddingX(), rect.y + Factor() + ToolTipPaddingY()},
                     text, font,
                     SystemColor::InfoText, TextFlags::NoPrefix);
    painter.PopClip();
}

// ---- 7. Window frames and captions -------------------------------------------

int ClassicStyle::FrameWidth(FrameKind kind)
{
    // Any kind other than Resizable gets the narrower dialog frame.
    return kind == FrameKind::Resizable ? SizingFrame() : DialogFrame();
}

Rect ClassicStyle::PaintWindowFrame(Painter& painter, Rect rect, FrameKind kind)
{
    Rect ring = PaintEdge(painter, rect, Edge::WindowRaised);
    // The raised edge is the outer part of the frame and plain border lines fill the rest: at 96
    // DPI the edge takes 2, which leaves 2 lines for a resizable frame of 4 and 1 for a dialog
    // frame of 3.
    for (int i = EdgeWidth(Edge::WindowRaised); i < FrameWidth(kind); ++i) {
        painter.DrawRect(ring, SystemColor::ActiveBorder);
        ring = ring.Deflated(1);
    }
    // The area inside the whole frame, where the caption and the content go.
    return ring;
}

Rect ClassicStyle::CaptionButtonRect(Rect caption, CaptionButton button, const CaptionLook& state)
{
    const int width = CaptionButtonWidth();
    const int height = CaptionButtonHeight();
    const int gap = CaptionButtonGap();
    const int top = caption.y + (caption.height - height) / 2;
    // Positions are counted from the right. With the caption ending at 300 at 96 DPI, close starts
    // at 282, maximize at 264 and minimize at 248.
    const Rect close = {caption.Right() - gap - width, top, width, height};
    // Minimize and maximize stand together, left of close.
    const Rect maximize = close.Translated(-(width + gap), 0);
    const Rect minimize = maximize.Translated(-width, 0);
    switch (button) {
    // A hidden button gives an empty rectangle, which PaintCaption and PaintCaptionButton skip.
    // The others keep their places and do not move up to fill the gap.
    case CaptionButton::Close: return state.close == CaptionButtonState::Hidden ? Rect{} : close;
    case CaptionButton::Maximize:
        return state.maximize == CaptionButtonState::Hidden ? Rect{} : maximize;
    case CaptionButton::Minimize:
        return state.minimize == CaptionButtonState::Hidden ? Rect{} : minimize;
    }
    return {};
}

namespace {

void PaintCaptionButton(Painter& painter, Rect rect, PixelRows glyph, bool bottomAligned,
                        CaptionButtonState state)
{
    if (rect.IsEmpty() || state == CaptionButtonState::Hidden)
        return;
    const bool pressed = state == CaptionButtonState::Pressed;
    painter.FillRect(
        ClassicStyle::PaintEdge(painter, rect, pressed ? Edge::Sunken : Edge::ButtonRaised), kFace);
    const Size size = ScaledSizeOf(glyph);
    Point at = CenteredIn(rect, size);
    // Minimize stands on a line near the bottom edge instead of in the middle; only the vertical
    // position is replaced. In a button 14 high its picture of 2 starts 14 - 3 - 2 = 9 down.
    if (bottomAligned)
        at.y = rect.Bottom() - Px(3) - size.height;
    if (pressed)
        at = at.Translated(Factor(), Factor());
    // Pressed counts as enabled here, so the symbol keeps its normal colour while the button is
    // held.
    PaintGlyphInState(painter, at, glyph, state != CaptionButtonState::Disabled);
}

} // namespace

void ClassicStyle::PaintCaption(Painter& painter, Rect caption, const Font& titleFont,
                                const CaptionLook& state)
{
    painter.FillRectWithGradient(
        caption, state.active ? SystemColor::ActiveCaption : SystemColor::InactiveCaption,
        state.active ? SystemColor::GradientActiveCaption : SystemColor::GradientInactiveCaption);

    int textLeft = caption.x + Px(3);
    if (state.smallIcon) {
        // The icon is drawn in its own size and centred in the height, so the caller has to supply
        // one made for the display's scale.
        const Point iconAt = {caption.x + Px(2),
                              caption.y + (caption.height - state.smallIcon->Height()) / 2};
        painter.PushClip(caption);
        painter.DrawIcon(iconAt, *state.smallIcon);
        painter.PopClip();
        // The title starts after the icon: one 16 wide puts it 2 + 16 + 2 = 20 from the left at 96
        // DPI, against 3 without an icon.
        textLeft = iconAt.x + state.smallIcon->Width() + Px(2);
    }

    const Rect minimize = CaptionButtonRect(caption, CaptionButton::Minimize, state);
    const Rect maximize = CaptionButtonRect(caption, CaptionButton::Maximize, state);
    const Rect close = CaptionButtonRect(caption, CaptionButton::Close, state);
    int textRight = caption.Right() - Px(2);
    // The leftmost visible button sets the limit, and hidden ones do not count. With minimize at
    // 248 the title ends at 246; with close alone at 282 it ends at 280.
    for (const Rect& button : {minimize, maximize, close})
        if (!button.IsEmpty())
            textRight = std::min(textRight, button.Left() - Px(2));

    // Cuts a long title off before it reaches the buttons.
    painter.PushClip(Rect::FromEdges(textLeft, caption.Top(), textRight, caption.Bottom()));
    painter.DrawText({textLeft, CenteredTextTop(caption, titleFont)}, state.title, titleFont,
                     state.active ? SystemColor::CaptionText : SystemColor::InactiveCaptionText,
                     TextFlags::NoPrefix);
    painter.PopClip();

    PaintCaptionButton(painter, minimize, ClassicGlyphs::kMinimize, true, state.minimize);
    // Restore takes the place and the state of maximize; only the picture differs.
    if (state.maximized)
        PaintCaptionButton(painter, maximize, ClassicGlyphs::kRestore, false, state.maximize);
    else
        PaintCaptionButton(painter, maximize, ClassicGlyphs::kMaximize, false, state.maximize);
    PaintCaptionButton(painter, close, ClassicGlyphs::kClose, false, state.close);
}

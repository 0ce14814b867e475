// The golden style sheet: one framebuffer that shows every element of the
// classic style in each of its states, compared pixel for pixel with
// golden/style_sheet.png.
//
// See tests/golden/golden.h for how to regenerate it after an intended
// change to the look.

#include "platform/paint/classic_metrics.h"
#include "platform/paint/classic_style.h"
#include "platform/paint/font_cache.h"
#include "platform/paint/icon.h"
#include "platform/paint/painter.h"
#include "platform/paint/png_file.h"
#include "platform/paint/system_colors.h"
#include "platform/paint/warning_icon.h"
#include "tests/golden/golden.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The group rectangles in PaintStyleSheet are fixed numbers laid out for this size, so a new size
// means placing them again and regenerating the golden image.
constexpr int kSheetWidth = 800;
constexpr int kSheetHeight = 560;

// What each group painter needs to draw. It holds references only, so the painter must outlive it,
// and a clip or translation set on that painter applies to the groups as well.
struct Sheet {
    Painter& painter;
    const Font& font;
    const Font& bold;
};

// Everything inside a group is placed from the group's top-left corner.
Point Inside(Rect group, int dx, int dy)
{
    return group.TopLeft().Translated(dx, dy);
}

void PaintPushButtons(const Sheet& s, Rect group)
{
    ClassicStyle::PaintGroupBox(s.painter, group, "Push buttons", s.font);
    // The array order is the order from top to bottom. Pressed is combined with default and
    // focused, so that the sheet shows how the three looks add up in one button.
    const std::array<std::pair<std::string_view, PushButtonLook>, 5> buttons = {{
        {"&Calculate", {}},
        {"OK", {.isDefault = true}},
        {"&Focused", {.isDefault = true, .focused = true}},
        {"&Pressed", {.pressed = true, .isDefault = true, .focused = true}},
        {"&Disabled", {.enabled = false}},
    }};
    Point at = Inside(group, 12, 20);
    for (const auto& [text, state] : buttons) {
        ClassicStyle::PaintPushButton(s.painter, {at.x, at.y, 98, 23}, text, s.font, state);
        // 23 pixels of button and a gap of 6. The fifth button starts at 20 + 4 * 29 = 136 and
        // ends at 159, inside the group's height of 172.
        at.y += 29;
    }
}

void PaintRadioButtons(const Sheet& s, Rect group)
{
    ClassicStyle::PaintGroupBox(s.painter, group, "&Units", s.font);
    // Checked is shown alone and together with focused, pressed and disabled, because the dot has
    // to be drawn in each of those looks.
    const std::array<std::pair<std::string_view, RadioButtonLook>, 7> radios = {{
        {"&Area", {}},
        {"&Distance", {.checked = true}},
        {"&Speed", {.pressed = true}},
        {"&Temperature", {.checked = true, .focused = true}},
        {"T&ime", {.checked = true, .pressed = true}},
        {"&Volume", {.enabled = false}},
        {"&Weight", {.checked = true, .enabled = false}},
    }};
    Point at = Inside(group, 12, 20);
    for (const auto& [text, state] : radios) {
        ClassicStyle::PaintRadioButton(s.painter, {at.x, at.y, 100, 16}, text, s.font, state);
        // The seventh button starts at 20 + 6 * 21 = 146 and ends at 162, so one more would not
        // fit into the group's 172.
        at.y += 21;
    }
}

void PaintEditBoxes(const Sheet& s, Rect group)
{
    ClassicStyle::PaintGroupBox(s.painter, group, "Edit boxes", s.font);
    const std::string_view number = "3.14159";
    // The states are plain, selected with a caret, read-only and disabled. The caret stands at the
    // end of the selection, and caretVisible is given as a fixed value, so no blinking can change
    // the picture between runs.
    const std::array<EditLook, 4> edits = {{
        {.text = number},
        {.text = number,
         .selectionStart = 2,
         .selectionEnd = 5,
         .caret = 5,
         .focused = true,
         .caretVisible = true},
        {.text = "0.621371192237334", .readOnly = true},
        {.text = number, .enabled = false},
    }};
    Point at = Inside(group, 12, 20);
    for (const EditLook& edit : edits) {
        // The width leaves 12 pixels free on both sides of the group.
        ClassicStyle::PaintEdit(s.painter, {at.x, at.y, group.width - 24, 23}, s.font, edit);
        at.y += 29;
    }
}

// Eight names, counted from 0. The indices given to the drop-down list below refer to this order,
// so adding or moving a name changes what the golden image shows.
const std::vector<std::string> kUnits = {"Centimeters", "Feet",  "Inches",      "Kilometers",
                                         "Meters",      "Miles", "Millimeters", "Yards"};

void PaintComboBoxes(const Sheet& s, Rect group)
{
    ClassicStyle::PaintGroupBox(s.painter, group, "Drop-down lists", s.font);
    const int width = group.width - 24;
    // The height follows from the font, unlike the fixed 23 of the edit boxes, so the rows below
    // are placed by adding it up.
    const int height = ClassicStyle::ComboBoxHeight(s.font.LineHeight());
    Point at = Inside(group, 12, 20);
    ClassicStyle::PaintComboBox(s.painter, {at.x, at.y, width, height}, s.font, {.text = "Feet"});
    at.y += height + 6;
    ClassicStyle::PaintComboBox(s.painter, {at.x, at.y, width, height}, s.font,
                                {.text = "Inches", .focused = true});
    at.y += height + 6;
    ClassicStyle::PaintComboBox(s.painter, {at.x, at.y, width, height}, s.font,
                                {.text = "Kilometers", .enabled = false});
    at.y += height + 6;
    // Kept as a rectangle because the open list is placed against it.
    const Rect dropped = {at.x, at.y, width, height};
    ClassicStyle::PaintComboBox(s.painter, dropped, s.font,
                                {.text = "Meters", .focused = true, .arrowPressed = true});
    const int rows = 5;
    const int itemHeight = s.font.LineHeight();
    // The list starts where the box ends and has the same width, so the two touch without a gap.
    // Its height is computed for 5 rows of one text line each.
    const Rect list = {dropped.x, dropped.Bottom(), dropped.width,
                       ClassicStyle::DropDownListHeight(rows, itemHeight)};
    // Row 2, Inches, is at the top and row 4, Meters, is highlighted, matching the text in the
    // box. The scroll bar has to agree with the list: its maximum is the last index, 7, its page
    // is the 5 visible rows and its position is the top index.
    ClassicStyle::PaintDropDownList(s.painter, list, s.font,
                                    {.items = kUnits,
                                     .topIndex = 2,
                                     .highlighted = 4,
                                     .itemHeight = itemHeight,
                                     .scrollBar = true},
                                    {.maximum = static_cast<int>(kUnits.size()) - 1, .page = rows, .position = 2});
}

void PaintStaticTexts(const Sheet& s, Rect group)
{
    ClassicStyle::PaintGroupBox(s.painter, group, "Static text", s.font);
    const int width = group.width - 24;
    Point at = Inside(group, 12, 20);
    // The doubled ampersand shows as one character and the single one underlines the P. The next
    // text turns the prefix off, so its ampersand is drawn as it stands.
    ClassicStyle::PaintStaticText(s.painter, {at.x, at.y, width, 13}, "Salt && &Pepper", s.font);
    at.y += 17;
    ClassicStyle::PaintStaticText(s.painter, {at.x, at.y, width, 13}, "R&D, shown as written",
                                  s.font, TextFlags::NoPrefix);
    at.y += 17;
    // The line break splits the text after the dash, and the rest is too long for the 196 pixels
    // of width and has to wrap. The height of 52 is four times the 13 given to the single lines.
    ClassicStyle::PaintStaticText(s.painter, {at.x, at.y, width, 52},
                                  "Contact Information -\nLines that are too long wrap at word "
                                  "boundaries within the control.",
                                  s.font);
    at.y += 57;
    ClassicStyle::PaintStaticText(s.painter, {at.x, at.y, width, 13}, "&Disabled text", s.font,
                                  TextFlags::None, false);
}

void PaintScrollBars(const Sheet& s, Rect group)
{
    ClassicStyle::PaintGroupBox(s.painter, group, "Scroll bars", s.font);
    // Position 80 is 99 - 20 + 1, the last one at which a page of 20 still fits into the range
    // from 0 to 99. In the final bar the page is larger than the whole range, so there is nothing
    // to scroll.
    const std::array<ScrollBarLook, 5> bars = {{
        {.maximum = 99, .page = 20, .position = 0},
        {.maximum = 99, .page = 20, .position = 40, .pressed = ScrollBarPart::UpArrow},
        {.maximum = 99, .page = 20, .position = 30, .pressed = ScrollBarPart::PageDown},
        {.maximum = 99, .page = 20, .position = 80, .pressed = ScrollBarPart::DownArrow},
        {.maximum = 9, .page = 20},
    }};
    Point at = Inside(group, 14, 20);
    for (const ScrollBarLook& bar : bars) {
        // Starting at 20 and 30 shorter than the group, the bars end 10 pixels above its bottom.
        ClassicStyle::PaintVerticalScrollBar(s.painter, {at.x, at.y, 16, group.height - 30}, bar);
        at.x += 26;
    }
}

void PaintEdges(const Sheet& s, Rect group)
{
    ClassicStyle::PaintGroupBox(s.painter, group, "Edges", s.font);
    const std::array<Edge, 8> edges = {Edge::ButtonRaised, Edge::ButtonPushed, Edge::FlatPushed,
                                       Edge::WindowRaised, Edge::Sunken,       Edge::StaticSunken,
                                       Edge::ThinRaised,   Edge::Etched};
    Point at = Inside(group, 12, 20);
    for (const Edge edge : edges) {
        ClassicStyle::PaintEdge(s.painter, {at.x, at.y, 28, 24}, edge);
        // 28 pixels of sample and a gap of 7. The eighth one ends at 12 + 7 * 35 + 28 = 285,
        // within the group's width of 300.
        at.x += 35;
    }
}

void PaintMenus(const Sheet& s, Rect group)
{
    ClassicStyle::PaintGroupBox(s.painter, group, "Menus and tooltips", s.font);
    const std::array<std::string_view, 2> titles = {"&File", "&Help"};
    const Point at = Inside(group, 12, 20);
    const Rect bar = {at.x, at.y, 120, ClassicStyle::MenuBarHeight(s.font)};
    // Index 0 shows File as the chosen title, and the popup below is placed under that same title.
    ClassicStyle::PaintMenuBar(s.painter, bar, titles, 0, s.font);
    const std::array<MenuItemLook, 5> items = {{
        {.text = "&New"},
        {.text = "&Open"},
        {.text = "&Save", .grayed = true},
        {.text = {}, .separator = true},
        {.text = "E&xit"},
    }};
    // The size is measured from the same items and font that are painted next. Measuring another
    // list would leave the frame too small or too large for its rows.
    const Size size = ClassicStyle::PopupMenuSize(items, s.font);
    // Takes the same bar, titles and font as the call that painted the bar, so that the popup
    // lines up with the title.
    const Rect item = ClassicStyle::MenuBarItemRect(bar, titles, 0, s.font);
    // The separator counts as an item, so index 4 is Exit.
    ClassicStyle::PaintPopupMenu(s.painter, {item.x, bar.Bottom(), size.width, size.height}, items,
                                 4, s.font);
    const std::array<MenuItemLook, 2> selectedGrayed = {
        {{.text = "&About"}, {.text = "&Print", .grayed = true}}};
    const Size small = ClassicStyle::PopupMenuSize(selectedGrayed, s.font);
    // Index 1 is the grayed Print item, which shows the look of an item that is both selected and
    // grayed.
    ClassicStyle::PaintPopupMenu(
        s.painter, {item.x + size.width + 10, bar.Bottom(), small.width, small.height},
        selectedGrayed, 1, s.font);

    const std::string_view tip = "Unit to convert from";
    const Size tipSize = ClassicStyle::ToolTipSize(tip, s.font);
    // Placed from the group's bottom right corner, 12 pixels in and 10 up, so a tip of another
    // width grows to the left.
    ClassicStyle::PaintToolTip(s.painter,
                               {group.Right() - 12 - tipSize.width,
                                group.Bottom() - tipSize.height - 10, tipSize.width,
                                tipSize.height},
                               tip, s.font);
}

void PaintCaptions(const Sheet& s, Rect group, const Icon& smallIcon)
{
    ClassicStyle::PaintGroupBox(s.painter, group, "Captions", s.font);
    using enum CaptionButtonState;
    // In turn: active, inactive, maximized with its three buttons pressed, and a caption with a
    // title alone, which keeps the defaults for the rest. The icon is passed by address, so it
    // must live until the captions are painted.
    const std::array<CaptionLook, 4> captions = {{
        {.title = "Quantaro", .smallIcon = &smallIcon, .minimize = Normal, .maximize = Disabled},
        {.title = "Quantaro",
         .smallIcon = &smallIcon,
         .active = false,
         .minimize = Normal,
         .maximize = Disabled},
        {.title = "Pressed buttons",
         .smallIcon = &smallIcon,
         .maximized = true,
         .minimize = Pressed,
         .maximize = Pressed,
         .close = Pressed},
        {.title = "About Quantaro"},
    }};
    Point at = Inside(group, 12, 20);
    for (const CaptionLook& caption : captions) {
        ClassicStyle::PaintCaption(s.painter,
                                   {at.x, at.y, group.width - 24, ClassicMetrics::kCaptionHeight},
                                   s.bold, caption);
        at.y += ClassicMetrics::kCaptionHeight + 6;
    }
}

// The warning icon on three backgrounds shows that its mask lets each
// through, and the caption-sized copy shows the halving.
void PaintIcons(const Sheet& s, Rect group, const Icon& smallIcon)
{
    ClassicStyle::PaintGroupBox(s.painter, group, "Icons", s.font);
    Point at = Inside(group, 12, 40);
    // The first icon stands directly on the group's own background. Its offset of 4 matches the
    // icons in the wells, where the edge takes up part of the distance and 2 more are added.
    s.painter.DrawIcon(at.Translated(4, 4), WarningIcon());
    at.x += 52;
    for (const Color background : {SystemColor::Window, SystemColor::Highlight}) {
        // PaintEdge returns the area left inside the edge, and filling just that keeps the
        // background from covering the edge.
        const Rect well = ClassicStyle::PaintEdge(s.painter, {at.x, at.y, 40, 40}, Edge::Sunken);
        s.painter.FillRect(well, background);
        s.painter.DrawIcon(well.TopLeft().Translated(2, 2), WarningIcon());
        at.x += 52;
    }
    // 12 is (40 - 16) / 2, which centers the 16 pixel copy on the height of the wells.
    s.painter.DrawIcon(at.Translated(4, 12), smallIcon);
}

// The data-exchange message box: the warning icon, the message and one OK
// button, in a modal frame.
void PaintMessageBox(const Sheet& s, Rect window)
{
    // The frame painter returns the area inside the frame. The caption takes the top of it and the
    // client area gets the rest.
    const Rect inside = ClassicStyle::PaintWindowFrame(s.painter, window, FrameKind::ModalDialog);
    const Rect caption = {inside.x, inside.y, inside.width, ClassicMetrics::kCaptionHeight};
    ClassicStyle::PaintCaption(s.painter, caption, s.bold, {.title = "quantaro", .active = false});
    const Rect client =
        Rect::FromEdges(inside.Left(), caption.Bottom(), inside.Right(), inside.Bottom());
    s.painter.FillRect(client, SystemColor::ButtonFace);
    s.painter.DrawIcon(client.TopLeft().Translated(12, 12), WarningIcon());
    // 56 is the icon's margin of 12, its width of 32 and another 12. Taking 64 off the width
    // leaves 8 pixels free on the right.
    ClassicStyle::PaintStaticText(s.painter, {client.x + 56, client.y + 14, client.width - 64, 40},
                                  "Please enter a number between 1e-012 and 1e+012.", s.font);
    // Centered across the client area, with 10 pixels below the button: 33 less its height of 23.
    ClassicStyle::PaintPushButton(
        s.painter, {client.x + (client.width - 75) / 2, client.Bottom() - 33, 75, 23}, "OK", s.font,
        {.isDefault = true});
}

// A small modal dialog: the dialog frame, a caption with only a close box,
// the icon in its framed sunken edge and the default button.
void PaintDialog(const Sheet& s, Rect window)
{
    const Rect inside = ClassicStyle::PaintWindowFrame(s.painter, window, FrameKind::ModalDialog);
    const Rect caption = {inside.x, inside.y, inside.width, ClassicMetrics::kCaptionHeight};
    ClassicStyle::PaintCaption(s.painter, caption, s.bold, {.title = "About Quantaro"});
    const Rect client =
        Rect::FromEdges(inside.Left(), caption.Bottom(), inside.Right(), inside.Bottom());
    s.painter.FillRect(client, SystemColor::ButtonFace);

    // Worked out from the inside: 32 for the icon and, on each side, 3, 2 and 1 for the three
    // borders painted next, 44 in all. Each call returns the area inside its border and the next
    // one paints into that, so the order of the calls has to match this sum.
    Rect frame = {client.x + 12, client.y + 12, 32 + 2 * (3 + 2 + 1), 32 + 2 * (3 + 2 + 1)};
    frame = ClassicStyle::PaintWindowFrame(s.painter, frame, FrameKind::ModalDialog);
    frame = ClassicStyle::PaintEdge(s.painter, frame, Edge::Sunken);
    frame = ClassicStyle::PaintEdge(s.painter, frame, Edge::StaticSunken);
    s.painter.FillRect(frame, SystemColor::ButtonFace);
    ClassicStyle::PaintStaticIcon(s.painter, frame, WarningIcon());
    // The text starts 16 pixels to the right of the icon's frame, which ends at 12 + 44 = 56.
    ClassicStyle::PaintStaticText(s.painter, {client.x + 72, client.y + 16, client.width - 80, 40},
                                  "Quantaro by Pellwick\nVersion 1.0", s.font, TextFlags::NoPrefix);
    // 87 is the button's width of 75 and a margin of 12 on the right.
    ClassicStyle::PaintPushButton(s.painter, {client.Right() - 87, client.Bottom() - 33, 75, 23},
                                  "OK", s.font, {.isDefault = true, .focused = true});
}

// Draws the whole sheet: a resizable window whose client area holds a group
// for each kind of element, and a small modal dialog.
void PaintStyleSheet(Framebuffer& framebuffer)
{
    // The size is set before the painter is made, so the painter starts out on the final
    // framebuffer.
    framebuffer.Resize(kSheetWidth, kSheetHeight, SystemColor::Desktop);
    Painter painter(framebuffer);
    const Sheet sheet = {painter, FontCache::DialogFont(), FontCache::CaptionFont()};
    // Lives until the end of this function, because the captions only receive its address.
    const Icon smallIcon = WarningIcon().ScaledTo({16, 16});

    const Rect window = {0, 0, kSheetWidth, kSheetHeight};
    const Rect inside = ClassicStyle::PaintWindowFrame(painter, window, FrameKind::Resizable);
    const Rect caption = {inside.x, inside.y, inside.width, ClassicMetrics::kCaptionHeight};
    ClassicStyle::PaintCaption(painter, caption, sheet.bold,
                               {.title = "Classic Style",
                                .smallIcon = &smallIcon,
                                .minimize = CaptionButtonState::Normal,
                                .maximize = CaptionButtonState::Normal});
    const std::array<std::string_view, 3> titles = {"&File", "&View", "&Help"};
    const Rect bar = {inside.x, caption.Bottom(), inside.width,
                      ClassicStyle::MenuBarHeight(sheet.font)};
    // With -1 no title is chosen, unlike the bar in the menu group.
    ClassicStyle::PaintMenuBar(painter, bar, titles, -1, sheet.font);
    const Rect client =
        Rect::FromEdges(inside.Left(), bar.Bottom(), inside.Right(), inside.Bottom());
    painter.FillRect(client, SystemColor::ButtonFace);

    // The clip is given in window coordinates, so it has to come before the translation. The other
    // way round, the client's offset would be added to it twice. From here on (0, 0) is the
    // client's corner, and a group that draws too far cannot touch the frame or the menu bar.
    painter.PushClip(client);
    painter.Translate(client.x, client.y);
    // Positions are relative to the client area. The columns are 8 pixels apart, the upper groups
    // end at 356, and the bottom row starts at 362.
    PaintPushButtons(sheet, {8, 6, 122, 172});
    PaintRadioButtons(sheet, {8, 184, 122, 172});
    PaintEditBoxes(sheet, {138, 6, 180, 136});
    PaintComboBoxes(sheet, {138, 148, 180, 208});
    PaintStaticTexts(sheet, {326, 6, 220, 136});
    PaintMenus(sheet, {554, 6, 230, 160});
    PaintScrollBars(sheet, {326, 148, 150, 208});
    PaintEdges(sheet, {484, 174, 300, 64});
    PaintIcons(sheet, {484, 246, 300, 110}, smallIcon);
    PaintCaptions(sheet, {8, 362, 310, 126}, smallIcon);
    PaintDialog(sheet, {326, 362, 220, 124});
    PaintMessageBox(sheet, {554, 362, 230, 124});
    painter.PopClip();
}

TEST(StyleSheet, MatchesTheGoldenImage)
{
    // Text drawn with another font would differ in many pixels without any change to the style, so
    // the test is skipped and not failed.
    if (!GoldenFontAvailable())
        GTEST_SKIP() << "the golden image was drawn with Liberation Sans";
    Framebuffer drawn;
    PaintStyleSheet(drawn);
    ExpectMatchesGolden(drawn, QUANTARO_PAINT_GOLDEN_DIR, "style_sheet");
}

} // namespace

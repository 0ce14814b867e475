#pragma once

// The classic 3-D look, drawn in one place. Controls describe what they are
// (a pressed button, a focused list) and the style decides every pixel; no
// control draws an edge of its own. Each Paint function only reads the state
// it is given. Layout functions return the rectangles that the painting
// uses, so a control's hit testing always agrees with what it shows.
//
// Sections: 3-D edges and text; buttons and static controls; edit and list
// controls; scroll bars; menus and tooltips; window frames and captions.

#include "platform/paint/font.h"
#include "platform/paint/geometry.h"
#include "platform/paint/painter.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

class Icon;

// The classic bevels. Raised ones are lit from the top left.
enum class Edge {
    ButtonRaised, // a push button or scroll bar part at rest
    ButtonPushed, // a push button held down: black, then shadow
    FlatPushed,   // a scroll arrow held down: one shadow line
    WindowRaised, // a window frame or popup menu
    Sunken,       // an edit field or list: the client edge
    StaticSunken, // one-pixel static edge
    ThinRaised,   // one-pixel raised border
    Etched,       // the group-box groove
};

struct PushButtonLook {
    bool pressed = false;
    bool isDefault = false; // the dialog's default button: an extra black frame
    bool focused = false;
    bool enabled = true;
};

struct RadioButtonLook {
    bool checked = false;
    bool pressed = false;
    bool focused = false;
    bool enabled = true;
};

struct EditLook {
    std::string_view text;
    std::size_t selectionStart = 0; // the selection is [start, end)
    std::size_t selectionEnd = 0;
    std::size_t caret = 0;
    bool focused = false;      // the selection shows only while focused
    bool caretVisible = false; // the blink phase, when focused
    bool readOnly = false;
    bool enabled = true;
    bool border = true; // a sunken edge round the field
    int scrollX = 0;    // pixels of text scrolled out at the left
};

struct ComboBoxLook {
    std::string_view text; // the selected item's text
    bool focused = false;
    bool arrowPressed = false; // the mouse button that opened the list is held
    bool enabled = true;
};

enum class ScrollBarPart { None, UpArrow, DownArrow, PageUp, PageDown, Thumb };

struct ScrollBarLook {
    int minimum = 0;
    int maximum = 0;  // inclusive
    int page = 0;     // items in view
    int position = 0; // first item in view
    ScrollBarPart pressed = ScrollBarPart::None;
    bool enabled = true;
};

struct ScrollBarLayout {
    Rect upArrow;
    Rect downArrow;
    Rect track; // between the arrows
    Rect thumb; // empty when there is nothing to scroll
};

struct ListBoxLook {
    std::span<const std::string> items;
    int topIndex = 0;
    int highlighted = -1; // the item that Enter or a click would choose
    int itemHeight = 13; // pixels per row
    bool scrollBar = false;
};

struct MenuItemLook {
    // With its "&" mnemonic; a tab leads the shortcut ("&Close\tAlt+F4"),
    // which stands in a column of its own at the right.
    std::string_view text;
    bool separator = false;
    bool grayed = false;
};

enum class CaptionButton { Minimize, Maximize, Close };

enum class CaptionButtonState { Hidden, Normal, Pressed, Disabled };

struct CaptionLook {
    std::string_view title;
    const Icon* smallIcon = nullptr; // drawn at its size, normally 16x16
    bool active = true;
    bool maximized = false; // the maximize button shows the restore symbol
    CaptionButtonState minimize = CaptionButtonState::Hidden;
    CaptionButtonState maximize = CaptionButtonState::Hidden;
    CaptionButtonState close = CaptionButtonState::Normal;
};

enum class FrameKind {
    Resizable,   // the thick sizing frame
    ModalDialog, // the fixed dialog frame
};

class ClassicStyle {
public:
    // 3-D edges and text.
    // Draws the edge along the inside of `rect` and returns the rectangle
    // within it.
    static Rect PaintEdge(Painter& painter, Rect rect, Edge edge);
    static int EdgeWidth(Edge edge);
    // Grey text with a white shadow, as a disabled control shows it.
    static void PaintEmbossedText(Painter& painter, Point topLeft, std::string_view text,
                                  const Font& font, TextFlags flags = TextFlags::None);

    // Buttons and static controls.
    static void PaintPushButton(Painter& painter, Rect rect, std::string_view text,
                                const Font& font, const PushButtonLook& state);
    static void PaintRadioButton(Painter& painter, Rect rect, std::string_view text,
                                 const Font& font, const RadioButtonLook& state);
    static void PaintGroupBox(Painter& painter, Rect rect, std::string_view text, const Font& font,
                              bool enabled = true);
    // Left-aligned text wrapped at word boundaries within the rectangle.
    static void PaintStaticText(Painter& painter, Rect rect, std::string_view text,
                                const Font& font, TextFlags flags = TextFlags::None,
                                bool enabled = true);
    // An icon shown at the top left of the rectangle, at its own size grown
    // by the display's whole scale factor.
    static void PaintStaticIcon(Painter& painter, Rect rect, const Icon& icon);
    static Size StaticIconSize(const Icon& icon);

    // Edit and list controls.
    static void PaintEdit(Painter& painter, Rect rect, const Font& font, const EditLook& state);
    // The part of an edit box in which its text shows: inside the edge and
    // the margins. The text starts at its left when not scrolled, so the
    // caret position of a click is found from x - EditTextArea().x, and a box
    // that does not scroll holds no more text than its width.
    static Rect EditTextArea(Rect rect, bool border);
    // Where the edit box's text starts when not scrolled: the left of the
    // text area, the line centred in the field.
    static Point EditTextOrigin(Rect rect, const Font& font, bool border);
    static void PaintComboBox(Painter& painter, Rect rect, const Font& font,
                              const ComboBoxLook& state);
    static Rect ComboBoxArrowRect(Rect rect);
    // The closed combo box is as tall as a line of text and its frame.
    static int ComboBoxHeight(int lineHeight);
    // The list that a drop-down combo box opens, with its black frame, one
    // row of `itemHeight` per item.
    static void PaintDropDownList(Painter& painter, Rect rect, const Font& font,
                                  const ListBoxLook& state, const ScrollBarLook& scroll);
    // The list's outer height for `rows` rows.
    static int DropDownListHeight(int rows, int itemHeight);
    // Where the rows are, inside the frame and left of the scroll bar.
    static Rect DropDownListItemsArea(Rect rect, bool scrollBar);
    static Rect DropDownListScrollBarRect(Rect rect);
    // Item rectangle of the visible row `row` (0 = first shown).
    static Rect DropDownListItemRect(Rect rect, int itemHeight, int row, bool scrollBar);

    // Scroll bars.
    static void PaintVerticalScrollBar(Painter& painter, Rect rect, const ScrollBarLook& state);
    static ScrollBarLayout LayoutVerticalScrollBar(Rect rect, const ScrollBarLook& state);

    // Menus and tooltips.
    static int MenuBarHeight(const Font& font);
    static Rect MenuBarItemRect(Rect bar, std::span<const std::string_view> titles,
                                std::size_t index, const Font& font);
    static void PaintMenuBar(Painter& painter, Rect bar, std::span<const std::string_view> titles,
                             int highlighted, const Font& font);
    static Size PopupMenuSize(std::span<const MenuItemLook> items, const Font& font);
    static Rect PopupMenuItemRect(Rect menu, std::span<const MenuItemLook> items, std::size_t index,
                                  const Font& font);
    static void PaintPopupMenu(Painter& painter, Rect menu, std::span<const MenuItemLook> items,
                               int highlighted, const Font& font);
    static Size ToolTipSize(std::string_view text, const Font& font);
    static void PaintToolTip(Painter& painter, Rect rect, std::string_view text, const Font& font);

    // Window frames and captions.
    static int FrameWidth(FrameKind kind);
    // Draws the frame and returns the rectangle inside it.
    static Rect PaintWindowFrame(Painter& painter, Rect rect, FrameKind kind);
    static void PaintCaption(Painter& painter, Rect caption, const Font& titleFont,
                             const CaptionLook& state);
    // Empty when the button is hidden.
    static Rect CaptionButtonRect(Rect caption, CaptionButton button, const CaptionLook& state);
};

#pragma once

#include "platform/paint/display_scale.h"

// Sizes of the classic look. The constants are the pixels at 96 DPI; the
// functions of the same name give them at the display's DPI. Lengths scale
// to the nearest pixel; bevels, frames and the pictures drawn from pixel
// rows scale by whole factors only, so that they stay sharp. Sizes that
// follow the text (menu items, combo box height) are derived from the font.
namespace ClassicMetrics {

inline constexpr int kEdge = 2;        // a raised or sunken 3-D border
inline constexpr int kSizingFrame = 4; // resizable window frame
inline constexpr int kDialogFrame = 3; // modal dialog frame
inline constexpr int kCaptionHeight = 18;
inline constexpr int kCaptionButtonWidth = 16;
inline constexpr int kCaptionButtonHeight = 14;
inline constexpr int kCaptionButtonGap = 2; // between close and the others
inline constexpr int kSmallIconSize = 16;
inline constexpr int kIconSize = 32;
inline constexpr int kScrollBarWidth = 16;
inline constexpr int kScrollArrowHeight = 16;
inline constexpr int kMinimumThumbLength = 8;
inline constexpr int kEditMargin = 2;      // between an edit box's edge and its text, each side
inline constexpr int kComboTextFrame = 2;  // between a combo box's edge and its text, above and below
inline constexpr int kListFrame = 1;       // a dropped list's black frame
inline constexpr int kListTextIndent = 2;  // a list item's text from the row's left
inline constexpr int kRadioSize = 12;
inline constexpr int kRadioTextGap = 5; // glyph to text
inline constexpr int kGroupBoxTextIndent = 9;
inline constexpr int kMenuBarHeight = 19;
inline constexpr int kMenuBarItemPadding = 7; // each side of a bar title
inline constexpr int kMenuFrame = 3;          // raised edge and a gap
inline constexpr int kMenuTextIndent = 18;    // room for a check mark
inline constexpr int kMenuSeparatorHeight = 9;
inline constexpr int kMenuShortcutGap = 12; // between an item's text and its shortcut
inline constexpr int kToolTipPaddingX = 3;
inline constexpr int kToolTipPaddingY = 1;

// Drawn in whole pixels per classic pixel.
inline int BevelWidth() { return DisplayScale::Lines(kEdge); }
inline int SizingFrame() { return DisplayScale::Lines(kSizingFrame); }
inline int DialogFrame() { return DisplayScale::Lines(kDialogFrame); }
inline int ListFrame() { return DisplayScale::Lines(kListFrame); }
inline int MenuFrame() { return DisplayScale::Lines(kMenuFrame); }
inline int SmallIconSize() { return DisplayScale::Lines(kSmallIconSize); }
inline int IconSize() { return DisplayScale::Lines(kIconSize); }
inline int RadioSize() { return DisplayScale::Lines(kRadioSize); }

// Lengths to the nearest pixel.
inline int CaptionHeight() { return DisplayScale::Px(kCaptionHeight); }
inline int CaptionButtonWidth() { return DisplayScale::Px(kCaptionButtonWidth); }
inline int CaptionButtonHeight() { return DisplayScale::Px(kCaptionButtonHeight); }
inline int CaptionButtonGap() { return DisplayScale::Px(kCaptionButtonGap); }
inline int ScrollBarWidth() { return DisplayScale::Px(kScrollBarWidth); }
inline int ScrollArrowHeight() { return DisplayScale::Px(kScrollArrowHeight); }
inline int MinimumThumbLength() { return DisplayScale::Px(kMinimumThumbLength); }
inline int EditMargin() { return DisplayScale::Px(kEditMargin); }
inline int ComboTextFrame() { return DisplayScale::Px(kComboTextFrame); }
inline int ListTextIndent() { return DisplayScale::Px(kListTextIndent); }
inline int RadioTextGap() { return DisplayScale::Px(kRadioTextGap); }
inline int GroupBoxTextIndent() { return DisplayScale::Px(kGroupBoxTextIndent); }
inline int MenuBarHeight() { return DisplayScale::Px(kMenuBarHeight); }
inline int MenuBarItemPadding() { return DisplayScale::Px(kMenuBarItemPadding); }
inline int MenuTextIndent() { return DisplayScale::Px(kMenuTextIndent); }
inline int MenuShortcutGap() { return DisplayScale::Px(kMenuShortcutGap); }
inline int MenuSeparatorHeight() { return DisplayScale::Px(kMenuSeparatorHeight); }
inline int ToolTipPaddingX() { return DisplayScale::Px(kToolTipPaddingX); }
inline int ToolTipPaddingY() { return DisplayScale::Px(kToolTipPaddingY); }

} // namespace ClassicMetrics

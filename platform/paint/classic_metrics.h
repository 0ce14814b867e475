#pragma once

// Sizes of the classic look in pixels at 96 DPI. Sizes that follow the
// text (menu items, combo box height) are derived from the font instead.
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
inline constexpr int kMenuBarItemPadding = 7; // each side of a bar title
inline constexpr int kMenuFrame = 3;          // raised edge and a gap
inline constexpr int kMenuTextIndent = 18;    // room for a check mark
inline constexpr int kMenuSeparatorHeight = 9;
inline constexpr int kToolTipPaddingX = 3;
inline constexpr int kToolTipPaddingY = 1;

} // namespace ClassicMetrics

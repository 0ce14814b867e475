// The message box: a dialog template made to fit its text.

#include "platform/dialog/message_box.h"

#include "platform/dialog/dialog.h"
#include "platform/win/icons.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_event.h"
#include "platform/win/window.h"

#include <algorithm>
#include <vector>

namespace {

// These sizes are in dialog units, so the box grows with the dialog font.
constexpr short kMargin = 7;
constexpr short kIconSize = 21;   // about 32 pixels in dialog units
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kMaxTextWidth = 250;

INT_PTR MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        SetWindowKind(box, WindowKind::MessageBox);
        if (const HWND icon = GetDlgItem(box, kMessageBoxIconId))
            SendMessage(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, MAKEINTRESOURCE(IDI_EXCLAMATION))), 0);
        // Raised after the icon is set, to announce the box as an alert to listeners such as
        // screen readers.
        NotifyWinEvent(EVENT_SYSTEM_ALERT, box, OBJID_CLIENT, CHILDID_SELF);
        return TRUE;
    }
    // IDCANCEL arrives although the box has no such button: Escape and the close box send it when
    // no Cancel control exists.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // With only an OK button, every way of closing the box answers OK.
        EndDialog(box, IDOK);
        return TRUE;
    }
    return FALSE;
}

// The text's extent in dialog units, lines split at line feeds. A dialog unit
// is a quarter of the average character width and an eighth of the height.
SIZE TextExtent(std::string_view text)
{
    int lines = 1;
    std::size_t longest = 0;
    std::size_t start = 0;
    // Running one past the last character closes the final line too. For "ab\ncde" the line feed
    // records 2 and the end records 3, giving two lines and an extent of 12 by 16. Empty text
    // still takes one line, 0 by 8.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            longest = std::max(longest, i - start);
            start = i + 1;
            if (i < text.size())
                ++lines;
        }
    }
    return {std::min<int>(static_cast<int>(longest) * 4, kMaxTextWidth), lines * 8};
}

} // namespace

int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type)
{
    const bool icon = (type & MB_ICONMASK) == MB_ICONEXCLAMATION;
    const SIZE extent = TextExtent(text);
    const auto textLeft = static_cast<short>(icon ? kMargin + kIconSize + kMargin : kMargin);
    // Text shorter than the icon is centred beside it: one line, 8 high, starts at 7 + (21 - 8) /
    // 2 = 13. Taller text starts at the margin.
    const auto textTop = static_cast<short>(kMargin + (icon ? (kIconSize - std::min<int>(extent.cy, kIconSize)) / 2 : 0));
    const auto contentBottom = static_cast<short>(std::max<int>(textTop + extent.cy, icon ? kMargin + kIconSize : 0));
    // Short text still leaves room for the button: 16 units of text without an icon need 30, so
    // the width becomes 50 + 14 = 64.
    const auto width = static_cast<short>(std::max<int>(textLeft + extent.cx + kMargin, kButtonWidth + 2 * kMargin));
    const auto buttonTop = static_cast<short>(contentBottom + kMargin + 3);

    std::vector<DialogItemTemplate> items;
    if (icon)
        items.push_back({0, 0, WS_CHILD | WS_VISIBLE | SS_ICON, kMargin, kMargin, kIconSize, kIconSize,
                         kMessageBoxIconId, "Static", ""});
    // SS_NOPREFIX shows ampersands in the message as they are and keeps the text out of the
    // mnemonic search.
    items.push_back({0, 0, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX, textLeft, textTop,
                     static_cast<short>(extent.cx), static_cast<short>(extent.cy), -1, "Static", text});
    // BS_DEFPUSHBUTTON is what makes the dialog manager record IDOK as the default for Enter.
    items.push_back({0, 0, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON,
                     static_cast<short>((width - kButtonWidth) / 2), buttonTop, kButtonWidth, kButtonHeight, IDOK,
                     "Button", "OK"});

    DialogTemplate t;
    // WS_VISIBLE is left out, so the modal loop shows the box once the queue is empty.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = width;
    t.cy = static_cast<short>(buttonTop + kButtonHeight + kMargin);
    t.title = caption;
    // A view of the vector, so it is taken after the last push_back, and the vector must live
    // until the modal run returns.
    t.items = items;
    t.cDlgItems = static_cast<WORD>(items.size());

    // A box raised while another popup is active belongs to that popup, which RunModal then
    // disables.
    const HWND ownerPopup = owner ? GetLastActivePopup(GetAncestorTopLevel(owner)) : nullptr;
    return static_cast<int>(DialogBoxIndirectParam(t, ownerPopup, MessageBoxProc, 0));
}

#include "platform/win/nonclient.h"

#include "platform/paint/classic_style.h"
#include "platform/paint/display_scale.h"
#include "platform/paint/font_cache.h"
#include "platform/paint/icon.h"
#include "platform/paint/system_colors.h"
#include "platform/win/icons.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/rect.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

#include <optional>
#include <string>
#include <vector>

namespace {


// Settles only which buttons exist, from the style bits; PaintNonClient adds the title, the icon
// and the active state. The close button follows WS_SYSMENU, as it has no style bit of its own.
CaptionLook CaptionLookOf(DWORD style)
{
    CaptionLook state;
    state.minimize = (style & WS_MINIMIZEBOX) ? CaptionButtonState::Normal : CaptionButtonState::Hidden;
    state.maximize = (style & WS_MAXIMIZEBOX) ? CaptionButtonState::Normal : CaptionButtonState::Hidden;
    state.close = (style & WS_SYSMENU) ? CaptionButtonState::Normal : CaptionButtonState::Hidden;
    return state;
}

// The bar's titles: the texts of its items, valid while the bar is not changed.
std::vector<std::string_view> BarTitles(HMENU menu)
{
    std::vector<std::string_view> titles;
    for (const MenuItemLook& item : MenuItemsOf(menu))
        titles.push_back(item.text);
    return titles;
}

bool Contains(RECT r, POINT p) { return r.Contains(p); }

} // namespace

NonClientLayout LayoutNonClient(HWND hwnd)
{
    NonClientLayout layout;
    RECT window;
    if (!GetWindowRect(hwnd, &window))
        return layout;
    const WindowRecord& w = *FindWindowRecord(hwnd);
    const DWORD style = w.style;
    const HMENU menu = w.menu;
    const RECT inset = NonClientInsetsOf(w);
    const int width = window.Width();
    const int height = window.Height();
    layout.frame = inset.left;
    int y = inset.left;
    if ((style & WS_CAPTION) == WS_CAPTION && !w.frameByDesktop) {
        layout.caption = {inset.left, y, width - inset.right, y + GetSystemMetrics(SM_CYCAPTION)};
        y = layout.caption.bottom;
        const CaptionLook state = CaptionLookOf(style);
        const Rect caption = ToRect(layout.caption);
        layout.minimizeButton = ToRECT(ClassicStyle::CaptionButtonRect(caption, CaptionButton::Minimize, state));
        layout.maximizeButton = ToRECT(ClassicStyle::CaptionButtonRect(caption, CaptionButton::Maximize, state));
        layout.closeButton = ToRECT(ClassicStyle::CaptionButtonRect(caption, CaptionButton::Close, state));
        if (style & WS_SYSMENU) {
            const int icon = GetSystemMetrics(SM_CXSMICON);
            const int top = layout.caption.top + (layout.caption.Height() - icon) / 2;
            const int left = layout.caption.left + DisplayScale::Lines(1);
            layout.systemIcon = {left, top, left + icon, top + icon};
        }
    }
    if (menu) {
        layout.menuBar = {inset.left, y, width - inset.right, y + GetSystemMetrics(SM_CYMENU)};
        y = layout.menuBar.bottom;
    }
    layout.client = {inset.left, inset.top, std::max(inset.left, width - inset.right),
                     std::max(inset.top, height - inset.bottom)};
    return layout;
}

// The order matters: the buttons and the icon lie inside the caption, so they are tried before it,
// and what is left over is the frame.
LRESULT NonClientHitTest(HWND hwnd, POINT p)
{
    const NonClientLayout l = LayoutNonClient(hwnd);
    if (Contains(l.client, p))
        return HTCLIENT;
    if (Contains(l.menuBar, p))
        return HTMENU;
    if (Contains(l.closeButton, p))
        return HTCLOSE;
    if (Contains(l.minimizeButton, p))
        return HTMINBUTTON;
    if (Contains(l.maximizeButton, p))
        return HTMAXBUTTON;
    if (Contains(l.systemIcon, p))
        return HTSYSMENU;
    if (Contains(l.caption, p))
        return HTCAPTION;
    // A window that cannot be sized has no edges or corners to grab, so its whole frame is plain
    // border.
    if (!(GetStyle(hwnd) & WS_THICKFRAME))
        return HTBORDER;
    RECT window;
    GetWindowRect(hwnd, &window);
    // Corners take a little more than the frame, as the classic look does.
    const int corner = l.frame + GetSystemMetrics(SM_CYCAPTION);
    // Right and bottom edges are exclusive: with a width of 200 and a frame of 4, x from 196 on is
    // the right edge.
    const bool left = p.x < l.frame, right = p.x >= window.Width() - l.frame;
    const bool top = p.y < l.frame, bottom = p.y >= window.Height() - l.frame;
    const bool nearLeft = p.x < corner, nearRight = p.x >= window.Width() - corner;
    const bool nearTop = p.y < corner, nearBottom = p.y >= window.Height() - corner;
    // Corners come before sides, since each corner also lies on a side. With a frame of 4 and a
    // caption of 19, corner is 23: (20, 2) is the top left corner, while (30, 2) is only the top
    // edge.
    if ((top && nearLeft) || (left && nearTop))
        return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop))
        return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom))
        return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom))
        return HTBOTTOMRIGHT;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    if (top)
        return HTTOP;
    if (bottom)
        return HTBOTTOM;
    return HTBORDER;
}

// Gives an empty rectangle when there is no menu or the index is out of range.
RECT MenuBarItemRect(HWND hwnd, int index)
{
    const HMENU menu = GetMenu(hwnd);
    if (!menu || index < 0 || index >= GetMenuItemCount(menu))
        return {};
    const std::vector<std::string_view> views = BarTitles(menu);
    const NonClientLayout l = LayoutNonClient(hwnd);
    return ToRECT(ClassicStyle::MenuBarItemRect(ToRect(l.menuBar), views, static_cast<std::size_t>(index),
                                                FontCache::DialogFont()));
}

// Tries the items from the left, taking each rectangle from MenuBarItemRect; without a menu the
// loop never starts.
int MenuBarItemAt(HWND hwnd, POINT p)
{
    const HMENU menu = GetMenu(hwnd);
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i)
        if (MenuBarItemRect(hwnd, i).Contains(p))
            return i;
    return -1;
}

void PaintNonClient(HWND hwnd, Painter& painter)
{
    RECT window;
    GetWindowRect(hwnd, &window);
    const DWORD style = GetStyle(hwnd);
    const NonClientLayout l = LayoutNonClient(hwnd);
    const Rect whole{0, 0, window.Width(), window.Height()};
    // The style picks the resizable look first; after that the frame's thickness decides. A frame
    // thinner than a dialog's is drawn as nested one-pixel outlines, one for each pixel of
    // l.frame.
    if (style & WS_THICKFRAME)
        ClassicStyle::PaintWindowFrame(painter, whole, FrameKind::Resizable);
    else if (l.frame >= GetSystemMetrics(SM_CXDLGFRAME))
        ClassicStyle::PaintWindowFrame(painter, whole, FrameKind::ModalDialog);
    else if (l.frame > 0)
        for (int i = 0; i < l.frame; ++i)
            painter.DrawRect(whole.Deflated(i), SystemColor::WindowFrame);

    if (!l.caption.IsEmpty()) {
        CaptionLook state = CaptionLookOf(style);
        const std::string title = GetWindowText(hwnd);
        state.title = title;
        // One caption at a time looks active: the window's own activation,
        // as its last WM_NCACTIVATE gave it.
        state.active = FindWindowRecord(hwnd)->frameActive;
        // A disabled window shows its minimize button greyed, but a button that is absent must
        // stay hidden.
        if (!IsWindowEnabled(hwnd) && state.minimize != CaptionButtonState::Hidden)
            state.minimize = CaptionButtonState::Disabled;
        // The window's procedure is asked for its small icon first, then for the big one, which is
        // scaled down below if its width differs.
        HICON small = reinterpret_cast<HICON>(SendMessage(hwnd, WM_GETICON, ICON_SMALL, 0));
        if (!small)
            small = reinterpret_cast<HICON>(SendMessage(hwnd, WM_GETICON, ICON_BIG, 0));
        // Declared outside the if because state.smallIcon may point into it until PaintCaption has
        // run.
        std::optional<Icon> scaled;
        if (const Icon* icon = IconOfHandle(small); icon && (style & WS_SYSMENU)) {
            const int size = GetSystemMetrics(SM_CXSMICON);
            if (icon->Width() != size)
                scaled = icon->ScaledTo({size, size});
            state.smallIcon = scaled ? &*scaled : icon;
        }
        ClassicStyle::PaintCaption(painter, ToRect(l.caption), FontCache::CaptionFont(), state);
    }
    if (const HMENU menu = GetMenu(hwnd); menu && !l.menuBar.IsEmpty()) {
        const std::vector<std::string_view> views = BarTitles(menu);
        ClassicStyle::PaintMenuBar(painter, ToRect(l.menuBar), views, MenuBarHighlight(hwnd), FontCache::DialogFont());
    }
}

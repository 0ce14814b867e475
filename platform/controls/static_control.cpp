// Static text and icons. Statics take no input: the mouse passes through
// them unless they ask to be told of clicks.

#include "platform/controls/static_control.h"

#include "platform/controls/control.h"

#include "platform/paint/classic_style.h"
#include "platform/paint/font_cache.h"
#include "platform/paint/icon.h"
#include "platform/win/icons.h"
#include "platform/win/message.h"
#include "platform/win/paint.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

#include <vector>

namespace {

// An icon control's frame, made of its extended styles, from the outside in.
std::vector<Edge> FrameOf(HWND hwnd)
{
    // The push order matters: PaintStatic draws the edges in this order, passing the rectangle
    // returned for one to the next. With all three styles set the list is WindowRaised, Sunken,
    // StaticSunken; with none it is empty and the icon gets the whole client area.
    std::vector<Edge> edges;
    const DWORD ex = GetExStyle(hwnd);
    if (ex & WS_EX_DLGMODALFRAME)
        edges.push_back(Edge::WindowRaised);
    if (ex & WS_EX_CLIENTEDGE)
        edges.push_back(Edge::Sunken);
    if (ex & WS_EX_STATICEDGE)
        edges.push_back(Edge::StaticSunken);
    return edges;
}

// An icon control takes the size of its icon and its frame.
void FitToIcon(HWND hwnd, HICON icon)
{
    const Icon* image = IconOfHandle(icon);
    // The type is a value in the masked bits, not a flag, so it is compared whole. A handle that
    // yields no icon leaves the window at its present size.
    if (!image || (GetStyle(hwnd) & SS_TYPEMASK) != SS_ICON)
        return;
    int frame = 0;
    for (Edge edge : FrameOf(hwnd))
        frame += ClassicStyle::EdgeWidth(edge);
    RECT r;
    GetWindowRect(hwnd, &r);
    // GetWindowRect answers in screen coordinates, while MoveWindow places a child relative to its
    // parent's client area; without the conversion the control would jump.
    POINT origin{r.left, r.top};
    ScreenToClient(GetParent(hwnd), &origin);
    const Size size = ClassicStyle::StaticIconSize(*image);
    // The frame counts on both sides: an icon size of 32 by 32 with edges 2 and 1 wide gives 32 +
    // 2 * 3 = 38 each way.
    MoveWindow(hwnd, origin.x, origin.y, size.width + 2 * frame, size.height + 2 * frame);
}

void PaintStatic(HWND hwnd, const StaticState& s)
{
    PaintScope paint(hwnd);
    Painter& painter = paint.Painter();
    Rect rect = paint.ClientRect();
    const DWORD style = GetStyle(hwnd);
    if ((style & SS_TYPEMASK) == SS_ICON) {
        for (Edge edge : FrameOf(hwnd))
            rect = ClassicStyle::PaintEdge(painter, rect, edge);
        if (const Icon* icon = IconOfHandle(s.icon))
            ClassicStyle::PaintStaticIcon(painter, rect, *icon);
    } else {
        ClassicStyle::PaintStaticText(painter, rect, GetWindowText(hwnd), FontCache::DialogFont(),
                                      (style & SS_NOPREFIX) ? TextFlags::NoPrefix : TextFlags::None,
                                      IsWindowEnabled(hwnd) != FALSE);
    }
}

} // namespace

LRESULT StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    StaticState* s = ControlState<StaticState>(hwnd, message, lParam);
    if (message == WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        return (GetStyle(hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case STM_SETICON: {
        if (!s)
            return 0;
        HICON old = s->icon;
        s->icon = reinterpret_cast<HICON>(wParam);
        FitToIcon(hwnd, s->icon);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_PAINT:
        if (s)
            PaintStatic(hwnd, *s);
        return 0;
    case WM_DPICHANGED_AFTERPARENT:
        // An icon control's frame and picture take the new density's size
        // where its parent put it, as when the icon was first set.
        if (s && s->icon)
            FitToIcon(hwnd, s->icon);
        return 0;
    case WM_ERASEBKGND:
        // A text lays its ground over the whole client area as it paints:
        // erased first, a label whose text changes (the clock's, each
        // second) would be filled twice.
        if ((GetStyle(hwnd) & SS_TYPEMASK) != SS_ICON)
            return 1;
        break;
    case STM_GETICON:
        return s ? reinterpret_cast<LRESULT>(s->icon) : 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

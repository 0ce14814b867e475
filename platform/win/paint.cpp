// Paint contexts and the surfaces of top-level windows.

#include "platform/win/paint.h"

#include "platform/paint/framebuffer.h"
#include "platform/paint/painter.h"
#include "platform/win/host.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

namespace {

// An empty rectangle adds nothing; otherwise a default one at 0, 0 would stretch the union to the
// origin.
Rect Union(Rect a, Rect b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return Rect::FromEdges(std::min(a.Left(), b.Left()), std::min(a.Top(), b.Top()), std::max(a.Right(), b.Right()),
                           std::max(a.Bottom(), b.Bottom()));
}

// Rectangles that merely share an edge do not overlap: 0 to 10 and 10 to 20 stay apart.
bool Overlap(Rect a, Rect b)
{
    return a.Left() < b.Right() && b.Left() < a.Right() && a.Top() < b.Bottom() && b.Top() < a.Bottom();
}

// The host is told of a few rectangles: a clock's tick and a button's
// change far apart send little, and many changes send their union.
constexpr std::size_t kMostDirtyRects = 4;

// Keeps the list free of overlaps by merging r with whatever it meets.
void AddDirty(std::vector<Rect>& dirty, Rect r)
{
    if (r.IsEmpty())
        return;
    for (auto it = dirty.begin(); it != dirty.end();) {
        if (Overlap(*it, r)) {
            r = Union(*it, r);
            dirty.erase(it);
            // The grown r may now reach a rectangle already passed, so the search starts over.
            // With (0,0)-(10,10) and (5,20)-(30,30) listed, r (20,5)-(25,25) misses the first and
            // merges with the second into (5,5)-(30,30), which does overlap the first.
            it = dirty.begin();
        } else {
            ++it;
        }
    }
    dirty.push_back(r);
    // A fifth separate rectangle folds the whole list into one union.
    if (dirty.size() > kMostDirtyRects) {
        Rect all;
        for (const Rect& d : dirty)
            all = Union(all, d);
        dirty = {all};
    }
}

// What an HDC points to: made by Open, freed by Close.
struct PaintContext {
    HWND hwnd;
    std::optional<Painter> painter;
};

std::unordered_map<HWND, SurfaceRecord>& Surfaces() { return State().surfaces; }

// Finds or creates the surface of a top-level window, first dropping those of destroyed windows.
// The map keeps its elements in place when others are added, so the reference holds until this
// window's own entry is erased.
SurfaceRecord& SurfaceFor(HWND top)
{
    auto& surfaces = Surfaces();
    std::erase_if(surfaces, [](const auto& entry) { return !IsWindow(entry.first); });
    RECT window;
    GetWindowRect(top, &window);
    SurfaceRecord& s = surfaces[top];
    if (s.pixels.Width() != window.Width() || s.pixels.Height() != window.Height()) {
        s.pixels.Resize(std::max(window.Width(), 0), std::max(window.Height(), 0));
        // The old rectangles belong to the old size, so the whole new surface replaces them.
        s.dirty = {s.pixels.Bounds()};
    }
    return s;
}

RECT ClientOnScreen(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return {origin.x, origin.y, origin.x + r.right, origin.y + r.bottom};
}

// A painter whose origin is the painted area's top left and whose clip is
// that area cut by each ancestor's client area, on the top-level window's
// surface.
void Prepare(Painter& painter, HWND hwnd, bool nonClient)
{
    RECT top;
    GetWindowRect(GetAncestorTopLevel(hwnd), &top);
    auto local = [&top](RECT r) {
        return Rect::FromEdges(r.left - top.left, r.top - top.top, r.right - top.left, r.bottom - top.top);
    };
    RECT area;
    if (nonClient)
        GetWindowRect(hwnd, &area);
    else
        area = ClientOnScreen(hwnd);
    painter.PushClip(local(area));
    // Climbs from the window to its top-level ancestor, cutting the clip by each parent's client
    // area; a top-level window adds no cut here.
    for (HWND a = hwnd; GetStyle(a) & WS_CHILD;) {
        a = GetParent(a);
        painter.PushClip(local(ClientOnScreen(a)));
    }
    // Comes after the clips because they are given in surface coordinates, before the origin
    // moves.
    painter.Translate(local(area).x, local(area).y);
}

// Marks the whole clip dirty at once, before anything is drawn, so painting need not report what
// it touches. Each Open needs one Close.
HDC Open(HWND hwnd, bool nonClient)
{
    SurfaceRecord& surface = SurfaceFor(GetAncestorTopLevel(hwnd));
    auto* context = new PaintContext{hwnd, std::nullopt};
    context->painter.emplace(surface.pixels);
    Prepare(*context->painter, hwnd, nonClient);
    // The clip, moved back to surface coordinates, is all this context can touch.
    const Point origin = context->painter->Origin();
    AddDirty(surface.dirty, context->painter->ClipRect().Translated(origin));
    return reinterpret_cast<HDC>(context);
}

void Close(HDC dc) { delete reinterpret_cast<PaintContext*>(dc); }

} // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return nullptr;
    // Read now because both flags are cleared before WM_ERASEBKGND is sent.
    const bool erase = w->needsErase;
    // Only a top-level window has its frame painted here, through a context of its own that covers
    // the whole window.
    if (!w->parent && w->needsPaint) {
        const HDC frame = Open(hwnd, true);
        SendMessage(hwnd, WM_NCPAINT, reinterpret_cast<WPARAM>(frame), 0);
        Close(frame);
    }
    w = FindWindowRecord(hwnd);
    w->needsPaint = false;
    w->needsErase = false;
    const HDC dc = Open(hwnd, false);
    paint->hdc = dc;
    paint->fErase = FALSE;
    // Invalidation keeps no region, so the area to paint is the full client area.
    GetClientRect(hwnd, &paint->rcPaint);
    // fErase ends up TRUE only when the window was asked to erase and answered 0, leaving the
    // background to the caller. A minimized window is not asked.
    if (erase && !IsIconic(hwnd))
        paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

// Leaves needsPaint alone, so a pending WM_PAINT still comes. A window without a surface has never
// been painted and is skipped.
void RedrawFrame(HWND hwnd)
{
    const WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || w->parent || !IsWindowVisible(hwnd) || !WindowSurface(hwnd))
        return;
    const HDC frame = Open(hwnd, true);
    SendMessage(hwnd, WM_NCPAINT, reinterpret_cast<WPARAM>(frame), 0);
    Close(frame);
}

// Frees the context, so the painter and the HDC are dead afterwards. A null hdc, as when
// BeginPaint found no window, is accepted.
BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (paint && paint->hdc)
        Close(paint->hdc);
    return TRUE;
}

Painter& PainterOf(HDC dc) { return *reinterpret_cast<PaintContext*>(dc)->painter; }
HWND WindowOfDC(HDC dc) { return dc ? reinterpret_cast<PaintContext*>(dc)->hwnd : nullptr; }

// Checks IsWindow as well, since the surface of a destroyed window stays in the map until the next
// SurfaceFor.
const Framebuffer* WindowSurface(HWND top)
{
    auto& surfaces = Surfaces();
    auto it = surfaces.find(top);
    return it == surfaces.end() || !IsWindow(top) ? nullptr : &it->second.pixels;
}

void UpdateAllWindows()
{
    while (const HWND hwnd = NextWindowToPaint()) {
        SendMessage(hwnd, WM_PAINT, 0, 0);
        // Ends the loop even for a procedure that handles WM_PAINT without BeginPaint. It also
        // clears an invalidation that the window made of itself while painting.
        ValidateWindow(hwnd);
    }
}

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL erase)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    w->needsPaint = true;
    w->needsErase = w->needsErase || erase;
    if (std::vector<HWND>& invalidated = State().invalidated;
        std::find(invalidated.begin(), invalidated.end(), hwnd) == invalidated.end())
        invalidated.push_back(hwnd);
    for (HWND child : w->children)
        InvalidateRect(child, nullptr, erase);
    return TRUE;
}

// Clears this window only; its children stay invalid.
BOOL ValidateWindow(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    w->needsPaint = false;
    w->needsErase = false;
    return TRUE;
}

// Sends WM_PAINT at once to this window, not to its children.
BOOL UpdateWindow(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    if (w->needsPaint && IsWindowVisible(hwnd))
        SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

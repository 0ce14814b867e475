// The model going idle: what changed since the last time is pushed to the
// host, window descriptions first (owners before what they own), then the
// activation, then the painted surfaces.

#include "platform/win/host.h"

#include "platform/paint/framebuffer.h"
#include "platform/text/windows1252.h"
#include "platform/win/icons.h"
#include "platform/win/messages.h"
#include "platform/win/rect.h"
#include "platform/win/styles.h"
#include "platform/win/win_event.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

#include <algorithm>

namespace {

bool IsPopup(WindowKind kind)
{
    return kind == WindowKind::PopupMenu || kind == WindowKind::DropDownList || kind == WindowKind::ToolTip;
}

WindowDescription Describe(const WindowRecord& w)
{
    WindowDescription d;
    d.window = w.handle;
    d.kind = KindOf(w);
    d.owner = w.owner;
    d.rect = w.rect;
    d.anchor = w.anchor;
    d.visible = (w.style & WS_VISIBLE) != 0;
    d.minimized = (w.style & WS_MINIMIZE) != 0;
    d.resizable = (w.style & WS_THICKFRAME) != 0;
    d.minimizable = (w.style & WS_MINIMIZEBOX) != 0;
    d.maximizable = (w.style & WS_MAXIMIZEBOX) != 0;
    d.takesActivation = !(w.exStyle & WS_EX_NOACTIVATE) && !IsPopup(d.kind);
    // Worked out from the owner's state at the moment of the push: enabling or disabling the owner
    // reaches the host only once this window is marked as changed.
    d.modal = (d.kind == WindowKind::Dialog || d.kind == WindowKind::MessageBox) && w.owner &&
              !IsWindowEnabled(w.owner);
    // An owned window gets an entry only with WS_EX_APPWINDOW, and a tool window gets none even
    // then.
    d.taskBarEntry = !(w.exStyle & WS_EX_TOOLWINDOW) && !IsPopup(d.kind) && (!w.owner || (w.exStyle & WS_EX_APPWINDOW));
    d.title = Windows1252ToUtf8(w.text);
    // Big before small keeps the largest first; one image used for both sizes is listed once.
    for (const HICON icon : {w.icons[ICON_BIG], w.icons[ICON_SMALL]})
        if (const Icon* image = IconOfHandle(icon); image && std::find(d.icons.begin(), d.icons.end(), image) == d.icons.end())
            d.icons.push_back(image);
    return d;
}

// How many owners stand above a window: owners are described first.
int OwnerDepth(const WindowRecord& w)
{
    // A main window counts 0, its dialog 1, a message box owned by that dialog 2.
    int depth = 0;
    for (const WindowRecord* o = FindWindowRecord(w.owner); o; o = FindWindowRecord(o->owner))
        ++depth;
    return depth;
}

void PushDescriptions(Host& host)
{
    std::vector<WindowRecord*> changed;
    for (const HWND top : State().topLevels)
        if (WindowRecord* w = FindWindowRecord(top); w && w->descriptionDirty)
            changed.push_back(w);
    // Windows of equal depth keep their order from topLevels.
    std::stable_sort(changed.begin(), changed.end(),
                     [](const WindowRecord* a, const WindowRecord* b) { return OwnerDepth(*a) < OwnerDepth(*b); });
    for (WindowRecord* w : changed) {
        // Cleared before the host is called, so that a change marked during the call is kept for
        // the next push.
        w->descriptionDirty = false;
        w->described = true;
        host.WindowChanged(Describe(*w));
    }
}

void PushActivation(Host& host)
{
    ThreadState& s = State();
    if (s.active == s.activeTold || !s.active)
        return;
    const WindowRecord* w = FindWindowRecord(s.active);
    // A window activated while still hidden gets the keyboard once it shows.
    if (!w || !w->described || !(w->style & WS_VISIBLE))
        return;
    // Recorded only here: the early return above leaves it alone, so a window still hidden is
    // tried again at the next SyncHost.
    s.activeTold = s.active;
    host.ActivateWindow(s.active);
}

void PushSurfaces(Host& host)
{
    for (auto& [hwnd, surface] : State().surfaces) {
        // A hidden window keeps its dirty rectangles until it is shown.
        if (surface.dirty.empty() || !IsWindowVisible(hwnd))
            continue;
        std::vector<RECT> changed;
        for (const Rect& r : surface.dirty)
            changed.push_back(ToRECT(r));
        // The rectangles are copied and cleared before Present, so damage added during the call is
        // not lost.
        surface.dirty.clear();
        host.Present(hwnd, surface.pixels, changed);
    }
}

} // namespace

void MarkDescriptionChanged(HWND hwnd)
{
    // Child windows have no description of their own, so a call for one does nothing.
    if (WindowRecord* w = FindWindowRecord(hwnd); w && !w->parent)
        w->descriptionDirty = true;
}

void SyncHost()
{
    // Goes first, so that windows changed during delivery are still pushed in this pass.
    DeliverWinEvents();
    Host& host = CurrentHost();
    // Must come before PushActivation, which skips a window not yet described.
    PushDescriptions(host);
    PushActivation(host);
    PushSurfaces(host);
}

// The display's density: every window laid out anew when it changes, and a
// density that the program's windows fit in the work area.

#include "platform/win/display_dpi.h"
#include "platform/win/host.h"
#include "platform/win/input.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_state.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kClassicDpi = 96;

int Scaled(int value, int to, int from)
{
    const long long product = static_cast<long long>(value) * to;
    return static_cast<int>(product >= 0 ? (product + from / 2) / from : (product - from / 2) / from);
}

void ScaleChildren(HWND parent, int to, int from)
{
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        WindowRecord* w = FindWindowRecord(c);
        w->rect = {Scaled(w->rect.left, to, from), Scaled(w->rect.top, to, from), Scaled(w->rect.right, to, from),
                   Scaled(w->rect.bottom, to, from)};
        ScaleChildren(c, to, from);
    }
}

void TellChildren(HWND parent, UINT message, int dpi)
{
    std::vector<HWND> children;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        children.push_back(c);
    for (const HWND c : children)
        if (IsWindow(c)) {
            SendMessage(c, message, static_cast<WPARAM>(dpi), 0);
            TellChildren(c, message, dpi);
        }
}

// Each top-level window is offered its place kept and its client area
// grown or shrunk with the density; one made from a template lays itself
// out from it instead, as it would be made at that density.
void LayOutAt(int dpi)
{
    const int from = GetDisplayDpi();
    if (dpi == from)
        return;
    std::vector<std::pair<HWND, SIZE>> clients;
    for (const HWND top : State().topLevels) {
        RECT client;
        GetClientRect(top, &client);
        clients.push_back({top, {Scaled(client.right, dpi, from), Scaled(client.bottom, dpi, from)}});
    }
    SetDisplayDpi(dpi);
    for (const auto& [top, client] : clients) {
        if (!IsWindow(top))
            continue;
        TellChildren(top, WM_DPICHANGED_BEFOREPARENT, dpi);
        WindowRecord* w = FindWindowRecord(top);
        if (!w)
            continue;
        const RECT inset = NonClientInsetsOf(*w);
        RECT suggested{w->rect.left, w->rect.top, w->rect.left + client.cx + inset.left + inset.right,
                       w->rect.top + client.cy + inset.top + inset.bottom};
        if (!SendMessage(top, WM_DPICHANGED, static_cast<WPARAM>(dpi), reinterpret_cast<LPARAM>(&suggested)) &&
            IsWindow(top)) {
            ScaleChildren(top, dpi, from);
            MoveWindow(top, suggested.left, suggested.top, suggested.Width(), suggested.Height(), TRUE);
        }
        if (IsWindow(top))
            TellChildren(top, WM_DPICHANGED_AFTERPARENT, dpi);
    }
}

// The largest of the windows that the user works in (menus, lists and tips
// are placed to fit by themselves).
SIZE LargestWindow()
{
    SIZE largest{0, 0};
    for (const HWND top : State().topLevels) {
        const WindowRecord* w = FindWindowRecord(top);
        if (!w || (w->style & WS_CAPTION) != WS_CAPTION)
            continue;
        largest.cx = std::max(largest.cx, static_cast<LONG>(w->rect.Width()));
        largest.cy = std::max(largest.cy, static_cast<LONG>(w->rect.Height()));
    }
    return largest;
}

bool Fits(SIZE window, RECT work) { return window.cx <= work.Width() && window.cy <= work.Height(); }

} // namespace

void InputDpiChanged(int dpi)
{
    if (dpi <= 0)
        return;
    LayOutAt(dpi);
    FitDensityToWorkArea();
}

void FitDensityToWorkArea()
{
    const RECT work = CurrentHost().WorkArea();
    const int asked = GetDisplayDpi();
    const SIZE needed = LargestWindow();
    if (asked <= kClassicDpi || work.Width() <= 0 || work.Height() <= 0 || Fits(needed, work))
        return;
    // The window grows about as the density does: a first guess, then a
    // few steps down where the fonts round otherwise.
    int dpi = asked;
    for (int tries = 0; tries < 16 && dpi > kClassicDpi && !Fits(LargestWindow(), work); ++tries) {
        const SIZE now = LargestWindow();
        const double room = std::min(static_cast<double>(work.Width()) / now.cx, static_cast<double>(work.Height()) / now.cy);
        const int guess = static_cast<int>(dpi * room);
        LayOutAt(std::max(kClassicDpi, std::min(guess, dpi - 1)));
        dpi = GetDisplayDpi();
    }
    CurrentHost().Notice("at " + std::to_string(asked) + " dots per inch the window (" + std::to_string(needed.cx) +
                         "x" + std::to_string(needed.cy) + ") is larger than the screen's work area (" +
                         std::to_string(work.Width()) + "x" + std::to_string(work.Height()) + "); using " +
                         std::to_string(dpi));
}

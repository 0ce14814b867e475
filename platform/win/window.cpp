// Window records: classes, creation, destruction, the tree, text, styles and
// geometry. Focus, activation and visibility are in focus.cpp.
//
//   1. The context, the records and the classes
//   2. Creation, destruction and a reset
//   3. Extras and the tree
//   4. Classes, long values and text
//   5. Geometry

#include "platform/win/window.h"

#include "platform/paint/display_scale.h"
#include "platform/win/host.h"
#include "platform/win/menu.h"
#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/metrics.h"
#include "platform/win/styles.h"
#include "platform/win/win_event.h"
#include "platform/win/window_state.h"

#include <algorithm>
#include <map>
#include <utility>

// ---- 1. The context, the records and the classes ------------------------------------

namespace {

std::map<std::string, WindowClassInfo, std::less<>>& Classes() { return State().classes; }

// Clamps the position and the size separately, so the far edges may lie beyond kMaxWindowExtent: x
// = 9000 with width 10000 gives left 8192 and right 16384, which still fits a signed 16-bit
// coordinate. Negative sizes become 0.
RECT Bounded(int x, int y, int width, int height)
{
    x = std::clamp(x, -kMaxWindowExtent, kMaxWindowExtent);
    y = std::clamp(y, -kMaxWindowExtent, kMaxWindowExtent);
    width = std::clamp(width, 0, kMaxWindowExtent);
    height = std::clamp(height, 0, kMaxWindowExtent);
    return {x, y, x + width, y + height};
}

// Takes the window out of the one list that holds it, its parent's children or the top-level
// order. It must run before the record is erased, since those lists may name only live windows.
void Unlink(WindowRecord& w)
{
    ThreadState& s = State();
    if (w.parent) {
        if (WindowRecord* p = FindWindowRecord(w.parent))
            std::erase(p->children, w.handle);
    } else {
        std::erase(s.topLevels, w.handle);
    }
}

} // namespace

// The single context is built on first use. ResetWindowing assigns over it in place, so references
// to the state itself stay valid across a reset.
ThreadState& State()
{
    static ThreadState state;
    return state;
}

WindowRecord* FindWindowRecord(HWND hwnd)
{
    ThreadState& s = State();
    if (hwnd && hwnd == s.lastFound)
        return s.lastFoundRecord;
    const auto it = s.windows.find(hwnd);
    if (it == s.windows.end())
        return nullptr;
    s.lastFound = hwnd;
    s.lastFoundRecord = it->second.get();
    return s.lastFoundRecord;
}

HWND TopLevelOf(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    while (w && w->parent)
        w = FindWindowRecord(w->parent);
    return w ? w->handle : nullptr;
}

// A taken name leaves the existing class untouched. Windows point at the stored WindowClassInfo,
// which works because adding entries to a std::map does not move the others.
bool RegisterWindowClass(std::string_view name, WNDPROC proc, UINT classStyle, HCURSOR cursor)
{
    auto& classes = Classes();
    if (classes.find(name) != classes.end())
        return false;
    classes.emplace(std::string(name), WindowClassInfo{std::string(name), proc, classStyle, cursor});
    return true;
}

void SetCreateHook(CreateHook hook, void* context)
{
    State().createHook = hook;
    State().createHookContext = context;
}

void SetApplicationObject(void* application) { State().application = application; }
void* ApplicationObject() { return State().application; }

LayerState* FindLayerState(std::type_index type)
{
    auto& layers = State().layers;
    const auto found = layers.find(type);
    return found == layers.end() ? nullptr : found->second.get();
}

// Replaces and destroys a state already stored for the type.
void SetLayerState(std::type_index type, std::unique_ptr<LayerState> state)
{
    State().layers[type] = std::move(state);
}

// ---- 2. Creation, destruction and a reset -------------------------------------------

HWND CreateWindowEx(DWORD exStyle, std::string_view className, std::string_view text, DWORD style,
                    int x, int y, int width, int height, HWND parentOrOwner, std::uintptr_t idOrMenu,
                    void* createParams)
{
    auto& classes = Classes();
    auto cls = classes.find(className);
    if (cls == classes.end())
        return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    if (child && !FindWindowRecord(parentOrOwner))
        return nullptr;

    ThreadState& s = State();
    auto record = std::make_unique<WindowRecord>();
    WindowRecord& w = *record;
    w.handle = reinterpret_cast<HWND>(s.nextHandle++);
    w.windowClass = &cls->second;
    w.proc = cls->second.proc;
    // The window starts hidden whatever the caller asked for, and ShowWindow makes it visible at
    // the end, once its procedure has accepted creation. The CREATESTRUCT still carries the style
    // as requested.
    w.style = style & ~WS_VISIBLE;
    w.exStyle = exStyle;
    w.text = std::string(text);
    if (child) {
        w.parent = parentOrOwner;
        w.id = static_cast<int>(idOrMenu);
    } else {
        // An owner is always a top-level window.
        w.owner = parentOrOwner ? TopLevelOf(parentOrOwner) : nullptr;
        w.menu = reinterpret_cast<HMENU>(idOrMenu);
    }
    w.rect = Bounded(x, y, width, height);
    // Read back so that WM_NCCREATE and WM_CREATE report the clamped geometry, not the requested
    // one.
    x = w.rect.left;
    y = w.rect.top;
    width = w.rect.Width();
    height = w.rect.Height();
    HWND hwnd = w.handle;
    s.windows.emplace(hwnd, std::move(record));
    // A new child goes last in its parent's list, while a new top-level window goes first, on top
    // of the others.
    if (child)
        FindWindowRecord(parentOrOwner)->children.push_back(hwnd);
    else
        s.topLevels.insert(s.topLevels.begin(), hwnd);
    if (!child)
        MarkDescriptionChanged(hwnd);

    if (s.createHook) {
        // The hook is cleared before it runs, so it serves one window only: windows created inside
        // it or inside WM_CREATE do not get it too.
        const CreateHook hook = std::exchange(s.createHook, nullptr);
        hook(hwnd, s.createHookContext);
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = createParams;
    cs.hwndParent = parentOrOwner;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = style;
    cs.dwExStyle = exStyle;
    // A string_view need not end in NUL, so the C strings in the CREATESTRUCT point into these
    // copies, which live until both messages have returned.
    const std::string name(text), classNameText(className);
    cs.lpszName = name.c_str();
    cs.lpszClass = classNameText.c_str();
    const LPARAM lp = reinterpret_cast<LPARAM>(&cs);
    // Zero from WM_NCCREATE or -1 from WM_CREATE refuses the window. After a refused WM_NCCREATE,
    // WM_CREATE is not sent, but DestroyWindow still sends the destruction messages.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, lp) || SendMessage(hwnd, WM_CREATE, 0, lp) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    NotifyWinEvent(EVENT_OBJECT_CREATE, hwnd, OBJID_WINDOW, CHILDID_SELF);
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, child ? SW_SHOWNA : SW_SHOW);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || w->destroying)
        return FALSE;
    w->destroying = true;
    NotifyWinEvent(EVENT_OBJECT_DESTROY, hwnd, OBJID_WINDOW, CHILDID_SELF);
    ThreadState& s = State();

    // Owned windows go first, then the window itself, then its children.
    if (!w->parent) {
        std::vector<HWND> owned;
        for (auto& [h, rec] : s.windows)
            if (rec->owner == hwnd && !rec->parent)
                owned.push_back(h);
        for (HWND h : owned)
            DestroyWindow(h);
    }
    if (IsWindowVisible(hwnd))
        ShowWindow(hwnd, SW_HIDE);
    if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture)))
        ReleaseCapture();
    if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus)))
        s.focus = nullptr;
    if (s.active == hwnd)
        s.active = nullptr;
    std::erase_if(s.timers, [hwnd](const TimerRecord& t) { return t.hwnd == hwnd; });

    SendMessage(hwnd, WM_DESTROY, 0, 0);
    w = FindWindowRecord(hwnd);
    const std::vector<HWND> children = w ? w->children : std::vector<HWND>{};
    for (HWND child : children)
        DestroyWindow(child);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    GetSystemMenu(hwnd, TRUE);

    w = FindWindowRecord(hwnd);
    if (!w)
        return TRUE;
    const bool topLevel = w->parent == nullptr;
    const bool described = w->described;
    if (topLevel && w->menu)
        DestroyMenu(w->menu);
    Unlink(*w);
    if (s.lastFound == hwnd)
        s.lastFound = nullptr;
    s.windows.erase(hwnd);
    s.surfaces.erase(hwnd);
    if (s.activeTold == hwnd)
        s.activeTold = nullptr;
    if (described)
        CurrentHost().WindowDestroyed(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindowRecord(hwnd) != nullptr; }

std::vector<HWND> TopLevelWindows() { return State().topLevels; }

void ResetWindowing()
{
    ThreadState& s = State();
    // The windows go first, with their messages, while everything they may
    // touch is still there.
    while (!s.topLevels.empty())
        DestroyWindow(s.topLevels.back());
    // The layers' states go before the model's, which they may refer to;
    // taken out first, since what they destroy may look for its layer's
    // state, and finds a fresh one.
    {
        auto layers = std::move(s.layers);
        s.layers.clear();
    }
    ThreadState fresh;
    fresh.host = s.host;
    fresh.resources = s.resources;
    fresh.application = s.application;
    fresh.classes = std::move(s.classes);
    fresh.dialogMessageHandler = s.dialogMessageHandler;
    s = std::move(fresh);
    // The painter keeps the density below the model, which it may not
    // include; it is part of the context all the same, and a reset gives
    // back the classic one that a process starts at. A host that outlives
    // the reset tells its own again (InputDpiChanged).
    SetDisplayDpi(DisplayScale::kBaseDpi);
}

// ---- 3. Extras and the tree ---------------------------------------------------------

void SetWindowExtra(HWND hwnd, std::unique_ptr<WindowExtra> extra)
{
    if (WindowRecord* w = FindWindowRecord(hwnd))
        w->extra = std::move(extra);
}

WindowExtra* GetWindowExtra(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w ? w->extra.get() : nullptr;
}

// For a top-level window the answer is its owner, so a result here does not mean that the window
// is a child; IsChild follows parents only.
HWND GetParent(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return nullptr;
    return w->parent ? w->parent : w->owner;
}

HWND GetAncestorTopLevel(HWND hwnd) { return TopLevelOf(hwnd); }

void ClearMovedOrShown(HWND hwnd)
{
    if (WindowRecord* w = FindWindowRecord(hwnd))
        w->movedOrShown = false;
}

bool WasMovedOrShown(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && w->movedOrShown;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return nullptr;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER)
        return w->owner;
    const std::vector<HWND>* siblings = &State().topLevels;
    // The parent's record can be used unchecked because DestroyWindow destroys children before it
    // erases their parent.
    if (w->parent)
        siblings = &FindWindowRecord(w->parent)->children;
    auto it = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return siblings->front();
    case GW_HWNDLAST: return siblings->back();
    case GW_HWNDNEXT: return (it + 1) == siblings->end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings->begin() ? nullptr : *(it - 1);
    }
    return nullptr;
}

HWND GetDlgItem(HWND dialog, int id)
{
    ThreadState& s = State();
    if (s.lastDlgItem.dialog == dialog && s.lastDlgItem.id == id && dialog) {
        const WindowRecord* item = FindWindowRecord(s.lastDlgItem.item);
        if (item && item->parent == dialog && item->id == id)
            return s.lastDlgItem.item;
    }
    WindowRecord* w = FindWindowRecord(dialog);
    if (!w)
        return nullptr;
    for (HWND child : w->children)
        if (FindWindowRecord(child)->id == id) {
            s.lastDlgItem = {dialog, id, child};
            return child;
        }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w ? w->id : 0;
}

// Climbs from hwnd through its parents, so descendants at any depth count, but a window is not its
// own child and owned windows do not count.
BOOL IsChild(HWND parent, HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    while (w && w->parent) {
        if (w->parent == parent)
            return TRUE;
        w = FindWindowRecord(w->parent);
    }
    return FALSE;
}

// ---- 4. Classes, long values and text -----------------------------------------------

std::string GetClassName(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w ? w->windowClass->name : std::string();
}

std::intptr_t GetWindowLongPtr(HWND hwnd, int index)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<std::intptr_t>(w->proc);
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<std::intptr_t>(w->style);
    case GWL_EXSTYLE: return static_cast<std::intptr_t>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    }
    return 0;
}

std::intptr_t SetWindowLongPtr(HWND hwnd, int index, std::intptr_t value)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    const std::intptr_t old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_ID:
        w->id = static_cast<int>(value);
        State().lastDlgItem = {};
        break;
    case GWL_STYLE:
        w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | (static_cast<DWORD>(old) & WS_VISIBLE);
        MarkDescriptionChanged(hwnd);
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        MarkDescriptionChanged(hwnd);
        break;
    case GWLP_USERDATA: w->userData = value; break;
    }
    return old;
}

DWORD GetStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }
DWORD GetExStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE)); }

// Calls the given procedure directly, whichever one the window has now, so a replacement can
// forward to its predecessor without reaching itself again.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

BOOL SetWindowText(HWND hwnd, std::string_view text)
{
    // The message carries a bare pointer, so the text needs a terminating NUL; the copy lasts
    // until SendMessage returns.
    const std::string copy(text);
    return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())));
}

// Asks through messages, so a class that keeps its text elsewhere can answer for it. For "Open"
// the length is 4, the buffer holds 5 with the NUL, and the 4 characters reported set the final
// size.
std::string GetWindowText(HWND hwnd)
{
    const auto length = SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const auto got = SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
    return text;
}

// ---- 5. Geometry --------------------------------------------------------------------

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    *rect = w->rect;
    // A child's rectangle is relative to its parent's client area: a child at (10, 10) in a parent
    // at (100, 50) with insets of 4 left and 24 top starts at (114, 84).
    if (w->parent) {
        POINT origin{0, 0};
        ClientToScreen(w->parent, &origin);
        *rect = {rect->left + origin.x, rect->top + origin.y, rect->right + origin.x, rect->bottom + origin.y};
    }
    return TRUE;
}

RECT NonClientInsetsOf(const WindowRecord& w)
{
    if (w.frameByDesktop)
        return {0, w.menu ? GetSystemMetrics(SM_CYMENU) : 0, 0, 0};
    return NonClientInsets(w.style, w.exStyle, w.menu != nullptr);
}

RECT NonClientInsetsOfWindow(HWND hwnd)
{
    const WindowRecord* w = FindWindowRecord(hwnd);
    return w ? NonClientInsetsOf(*w) : RECT{};
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    const RECT inset = NonClientInsetsOf(*w);
    *rect = {0, 0, std::max(0, w->rect.Width() - inset.left - inset.right),
             std::max(0, w->rect.Height() - inset.top - inset.bottom)};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    for (WindowRecord* w = FindWindowRecord(hwnd); w; w = FindWindowRecord(w->parent)) {
        const RECT inset = NonClientInsetsOf(*w);
        point->x += w->rect.left + inset.left;
        point->y += w->rect.top + inset.top;
        if (!w->parent)
            return TRUE;
    }
    return FALSE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    POINT origin{0, 0};
    if (!ClientToScreen(hwnd, &origin))
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    const RECT bounded = Bounded(x, y, width, height);
    // WM_SIZE follows only a change of size, judged after clamping; a pure move sends none. Even a
    // call that changes nothing sets movedOrShown, which counts as placing the window.
    const bool resized = bounded.Width() != w->rect.Width() || bounded.Height() != w->rect.Height();
    const bool changed = resized || bounded.left != w->rect.left || bounded.top != w->rect.top;
    w->rect = bounded;
    w->movedOrShown = true;
    if (changed && !w->parent)
        MarkDescriptionChanged(hwnd);
    if (resized) {
        RECT client;
        GetClientRect(hwnd, &client);
        SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    }
    if (repaint)
        InvalidateRect(w->parent ? w->parent : hwnd, nullptr, TRUE);
    return TRUE;
}

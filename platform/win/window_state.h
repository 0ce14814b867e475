#pragma once

// The model's own record of each window and all the rest of its state, in
// one context that ResetWindowing replaces whole. There is one context for
// the process, not one a thread: the program runs its windows on one
// thread, and nothing of the model may be touched from another. (The
// painter's density is kept below the model, in platform/paint, and reset
// with it.) Only the files of platform/win include this; everyone else goes
// through the functions of window.h, message.h and friends, and the layers
// above keep their own state in it through LayerState (layer_state.h).

#include "platform/paint/framebuffer.h"
#include "platform/paint/geometry.h"
#include "platform/win/clock.h"
#include "platform/win/layer_state.h"
#include "platform/win/win_types.h"
#include "platform/win/window_kind.h"
#include "platform/win/styles.h"
#include "platform/win/win_event.h"
#include "platform/win/window_extra.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

class Host;
struct HeardKey;
struct ResourceModule;

// Queued input, never dispatched: the keyboard left the program's windows
// (InputKeyboardLeft), and whatever it held counts as let go from here on.
inline constexpr UINT kKeyboardLeftInput = 0x03FE;
// Queued input: the desktop asked to close a top-level window (its close
// button, a key of its own such as Alt+F4). It comes after the keys and
// clicks that came before it, and as the window's close command only if
// the window takes input when it is taken.
inline constexpr UINT kCloseRequestInput = 0x03FD;

struct WindowClassInfo {
    std::string name;
    WNDPROC proc = nullptr;
    UINT style = 0;
    HCURSOR cursor = nullptr; // over the client area; null: the arrow
};

struct WindowRecord {
    HWND handle = nullptr;
    const WindowClassInfo* windowClass = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    std::string text;
    HWND parent = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> children; // creation order = z-order, first on top
    RECT rect;                  // window rectangle: screen for top-level, parent client otherwise
    bool needsPaint = false;
    bool needsErase = false;
    bool destroying = false;
    bool movedOrShown = false; // set by moves and shows, read by dialog placement
    bool frameActive = false;  // the caption is drawn active (WM_NCACTIVATE)
    // A top-level window whose frame and caption the desktop draws (a
    // compositor that decorates its windows): the window is its menu bar
    // and client area only.
    bool frameByDesktop = false;
    LRESULT userData = 0;
    HMENU menu = nullptr;
    HICON icons[2] = {nullptr, nullptr};
    // The owned window that was active last, which a modal box opened over
    // this window belongs to; windows that never take activation never are.
    HWND lastActivePopup = nullptr;
    int menuBarHighlight = -1; // the lit item of the menu bar, -1 for none
    // What the window is to the desktop, when its maker says (else a main
    // window, or a dialog when it has an owner).
    std::optional<WindowKind> kind;
    RECT anchor; // a popup's: what it opens beside, on the screen
    bool described = false;       // the host has had its description
    bool descriptionDirty = false; // something the description shows changed
    std::unique_ptr<WindowExtra> extra;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
};

struct TimerRecord {
    HWND hwnd;
    UINT_PTR id;
    Millis period;
    Millis nextDue;
};

// The pixels of a top-level window, frame included, and what changed in
// them since they were last presented to the host.
struct SurfaceRecord {
    Framebuffer pixels;
    std::vector<Rect> dirty; // a few rectangles; empty when nothing changed
};

// Menus are records of their own, apart from windows.
struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    HMENU submenu = nullptr;
    std::string text;
};

struct MenuRecord {
    std::vector<MenuItem> items;
};

// The context: one for the process, whose one thread runs the windows.
struct ThreadState {
    // What outlives a reset, as it outlives the windows of a process: the
    // host the model is bound to, the program's resources and application
    // object, and the registered window classes.
    Host* host = nullptr;
    const ResourceModule* resources = nullptr;
    void* application = nullptr;
    std::map<std::string, WindowClassInfo, std::less<>> classes;
    BOOL (*dialogMessageHandler)(HWND, MSG*) = nullptr; // installed with the dialog class

    // Sees the next window made, before its first message (the framework
    // attaches its object with it).
    void (*createHook)(HWND, void*) = nullptr;
    void* createHookContext = nullptr;

    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> windows;
    // The window FindWindowRecord found last, which it is most often asked
    // for again: painting and messages ask of one window many times over.
    HWND lastFound = nullptr;
    WindowRecord* lastFoundRecord = nullptr;
    // The control GetDlgItem found last, asked for again each second by a
    // clock. Children are only ever added last and taken away, so it stays
    // the first with its id while it is there and no id changes.
    struct {
        HWND dialog = nullptr;
        int id = 0;
        HWND item = nullptr;
    } lastDlgItem;
    std::vector<HWND> topLevels; // z-order, first on top
    // The windows invalidated since the last look for one to paint found
    // none: every window that waits for WM_PAINT and could be painted now is
    // among them, since each way a window comes to need painting (drawn
    // anew, shown, restored) invalidates it.
    std::vector<HWND> invalidated;
    std::uintptr_t nextHandle = 0x10000;
    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::uint64_t inputTaken = 0; // how many input messages have left the queue
    // The listener that hears of keys before the program (key_listener.h),
    // and the keys it holds, by their place in the queue's history, with
    // its decision once it is made.
    bool (*keyListener)(const HeardKey&, void*) = nullptr;
    void* keyListenerContext = nullptr;
    struct HeldKey {
        std::uint64_t serial;
        std::uint64_t position;
        std::optional<bool> deliver;
    };
    std::deque<HeldKey> heldKeys;
    std::uint64_t nextKeySerial = 1;
    std::optional<int> quitCode;
    std::vector<TimerRecord> timers;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    bool keyDown[256] = {};  // as the host last reported, when input is queued
    bool keyState[256] = {}; // as of the key message being processed (GetKeyState)
    // Alt went down and no other key or button since, and the keyboard
    // stayed with the program: its release enters the menu bar.
    bool altAlone = false;
    HCURSOR cursorShown = nullptr; // the pointer shape last asked of the host
    POINT cursor;
    MSG current; // the message being dispatched, for Default processing
    // The last press of the left button, which the next one may make a
    // double-click.
    struct {
        HWND hwnd = nullptr;
        Millis time = 0;
        POINT point;
    } lastClick;
    // The caption button the left button went down on, which acts if it
    // comes up there.
    struct {
        HWND hwnd = nullptr;
        LRESULT hit = 0;
    } pressedCaptionButton;

    std::unordered_map<HWND, SurfaceRecord> surfaces;

    std::unordered_map<HMENU, std::unique_ptr<MenuRecord>> menus;
    std::unordered_map<HWND, HMENU> systemMenus;
    std::uintptr_t nextMenu = 0x20000;

    // The window the host last heard should be active.
    HWND activeTold = nullptr;
    // The hooks on the events of win_event.h, and the events kept for the
    // hooks that take them when the thread goes idle.
    struct WinEventHookRecord {
        std::uintptr_t id;
        DWORD eventMin, eventMax;
        WINEVENTPROC proc;
        void* context;
        UINT flags;
    };
    std::vector<WinEventHookRecord> winEventHooks;
    std::uintptr_t nextWinEventHook = 1;
    struct KeptWinEvent {
        DWORD event;
        HWND hwnd;
        LONG idObject, idChild;
    };
    std::vector<KeptWinEvent> keptWinEvents;

    // The state of the layers above the window model, by type. A
    // type's name has one address in the program, which hashes at once,
    // where the hash of a type_index reads every letter of the name.
    struct LayerTypeHash {
        std::size_t operator()(std::type_index type) const noexcept { return std::hash<const char*>{}(type.name()); }
    };
    std::unordered_map<std::type_index, std::unique_ptr<LayerState>, LayerTypeHash> layers;
};

ThreadState& State();
WindowRecord* FindWindowRecord(HWND hwnd);

// What a window's frame, caption and menu bar take of its rectangle: as its
// styles say, or only the menu bar where the desktop draws the frame.
RECT NonClientInsetsOf(const WindowRecord& w);

// The top-level window that contains hwnd (hwnd itself if it is top-level).
HWND TopLevelOf(HWND hwnd);

DWORD MessageTime();

// What the window is to the desktop: as its maker set it, else a main
// window, or a dialog when it has an owner.
WindowKind KindOf(const WindowRecord& w);

// Something that a top-level window's description shows changed; the host
// hears of it when the model next goes idle.
void MarkDescriptionChanged(HWND hwnd);

// Passes activation on from a window that is going away or being hidden.
void ActivateSuccessorOf(HWND leaving);

// The window whose WM_PAINT is due first: visible and invalid, parents
// before their children, children in creation order.
HWND NextWindowToPaint();

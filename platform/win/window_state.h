#pragma once

// The model's own record of each window and of the shared state of the one
// user-interface thread. Only the files of platform/win include this; everyone
// else goes through the functions of window.h, message.h and friends.

#include "platform/win/clock.h"
#include "platform/win/win_types.h"
#include "platform/win/styles.h"
#include "platform/win/window_extra.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>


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
    LRESULT userData = 0;
    HMENU menu = nullptr;
    HICON icons[2] = {nullptr, nullptr};
    // The owned window that was active last, which a modal box opened over
    // this window belongs to; windows that never take activation never are.
    HWND lastActivePopup = nullptr;
    std::unique_ptr<WindowExtra> extra;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
};

struct TimerRecord {
    HWND hwnd;
    UINT_PTR id;
    Millis period;
    Millis nextDue;
};

struct ThreadState {
    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> windows;
    std::vector<HWND> topLevels; // z-order, first on top
    std::uintptr_t nextHandle = 0x10000;
    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::optional<int> quitCode;
    std::vector<TimerRecord> timers;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    bool keyDown[256] = {};  // as the host last reported, when input is queued
    bool keyState[256] = {}; // as of the key message being processed (GetKeyState)
    // Alt went down and no other key or button since: its release enters
    // the menu bar.
    bool altAlone = false;
    HCURSOR cursorShown = nullptr; // the pointer shape last asked of the host
    POINT cursor;
    MSG current; // the message being dispatched, for Default processing
};

ThreadState& State();
WindowRecord* FindWindowRecord(HWND hwnd);

// The top-level window that contains hwnd (hwnd itself if it is top-level).
HWND TopLevelOf(HWND hwnd);

DWORD MessageTime();

// Passes activation on from a window that is going away or being hidden.
void ActivateSuccessorOf(HWND leaving);

// The window whose WM_PAINT is due first: visible and invalid, parents
// before their children, children in creation order.
HWND NextWindowToPaint();

#pragma once

// Windows: classes, creation and destruction, the window tree, text, styles,
// geometry, visibility, enabling, focus and activation.

#include "platform/win/win_types.h"
#include "platform/win/window_kind.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr UINT CS_DBLCLKS = 0x0008;

struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0, cx = 0, y = 0, x = 0;
    DWORD style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// Registers a window class; false if the name is taken. `cursor` is the
// pointer's shape over the client area of its windows (null: the arrow).
bool RegisterWindowClass(std::string_view name, WNDPROC proc, UINT classStyle = 0, HCURSOR cursor = nullptr);

// Creates a window. For a child, `parentOrOwner` is the parent and `x`, `y`
// are in its client coordinates; for a top-level window it is the owner and
// the position is on the screen. `idOrMenu` is a child's identifier or a
// top-level window's menu. Returns null when the class is unknown or the
// window procedure refuses WM_NCCREATE or WM_CREATE.
HWND CreateWindowEx(DWORD exStyle, std::string_view className, std::string_view text, DWORD style,
                    int x, int y, int width, int height, HWND parentOrOwner, std::uintptr_t idOrMenu,
                    void* createParams = nullptr);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
// Destroys every window and gives the process a fresh context: no queued
// input, timers, key states, menus, surfaces or state of the layers above,
// and the classic density of a process that has just started.
// What outlives the windows of a process stays: the host, the program's
// resources and application object, and the registered window classes
// (with the dialog manager's keyboard interface).
void ResetWindowing();

// The framework's application object, one for the program.
void SetApplicationObject(void* application);
void* ApplicationObject();

// A hook that sees each new window before its first message: the framework
// uses it to attach its object to a window it is creating.
using CreateHook = void (*)(HWND hwnd, void* context);
void SetCreateHook(CreateHook hook, void* context);

// Every top-level window, topmost first.
std::vector<HWND> TopLevelWindows();

HWND GetParent(HWND hwnd);
HWND GetAncestorTopLevel(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
std::string GetClassName(HWND hwnd);

std::intptr_t GetWindowLongPtr(HWND hwnd, int index);
std::intptr_t SetWindowLongPtr(HWND hwnd, int index, std::intptr_t value);
DWORD GetStyle(HWND hwnd);
DWORD GetExStyle(HWND hwnd);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

BOOL SetWindowText(HWND hwnd, std::string_view text);
std::string GetWindowText(HWND hwnd);

// No window is wider or taller than this, nor placed further out: positions
// travel in 16 bits with the mouse messages, and a surface of this size is
// the most the painter is asked to hold.
inline constexpr int kMaxWindowExtent = 8192;

BOOL GetWindowRect(HWND hwnd, RECT* rect); // on the screen
BOOL GetClientRect(HWND hwnd, RECT* rect); // origin 0, 0
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint = TRUE);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);

BOOL ShowWindow(HWND hwnd, int command);
// Whether the window was moved or shown since ClearMovedOrShown: a dialog is
// centred after initialisation only if initialisation did neither.
void ClearMovedOrShown(HWND hwnd);
bool WasMovedOrShown(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd); // this window and all its ancestors
BOOL IsIconic(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
// Leaves the thread without an active window, as when another program's
// window becomes the active one.
void DeactivateThread();
HWND GetLastActivePopup(HWND owner);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// Where the pointer was at the last mouse input, on the screen.
BOOL GetCursorPos(POINT* point);

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL ValidateWindow(HWND hwnd);

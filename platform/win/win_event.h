#pragma once

// Events that assistive technology follows: the window model and the
// controls raise them where things happen (the focus moves, a box is
// checked, a text changes, a window shows ...), and hooks subscribe to
// them. The values are the conventional ones of the Win32 platform.
//
// An event names an object: a window, or a part of it (its menu bar, an
// item of a list or menu) by an object identifier and a child number.

#include "platform/win/win_types.h"

using LONG = std::int32_t;

inline constexpr DWORD EVENT_SYSTEM_ALERT = 0x0002;
// The active window changed; a null window: none of the thread's is active.
inline constexpr DWORD EVENT_SYSTEM_FOREGROUND = 0x0003;
inline constexpr DWORD EVENT_SYSTEM_MENUSTART = 0x0004;
inline constexpr DWORD EVENT_SYSTEM_MENUEND = 0x0005;
inline constexpr DWORD EVENT_SYSTEM_MENUPOPUPSTART = 0x0006;
inline constexpr DWORD EVENT_SYSTEM_MENUPOPUPEND = 0x0007;
inline constexpr DWORD EVENT_SYSTEM_MINIMIZESTART = 0x0016;
inline constexpr DWORD EVENT_SYSTEM_MINIMIZEEND = 0x0017;
inline constexpr DWORD EVENT_OBJECT_CREATE = 0x8000;
inline constexpr DWORD EVENT_OBJECT_DESTROY = 0x8001;
inline constexpr DWORD EVENT_OBJECT_SHOW = 0x8002;
inline constexpr DWORD EVENT_OBJECT_HIDE = 0x8003;
inline constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;
inline constexpr DWORD EVENT_OBJECT_SELECTION = 0x8006;
inline constexpr DWORD EVENT_OBJECT_STATECHANGE = 0x800A;
inline constexpr DWORD EVENT_OBJECT_NAMECHANGE = 0x800C;
inline constexpr DWORD EVENT_OBJECT_VALUECHANGE = 0x800E;
inline constexpr DWORD EVENT_OBJECT_TEXTSELECTIONCHANGED = 0x8014;

inline constexpr LONG OBJID_WINDOW = 0;
inline constexpr LONG OBJID_SYSMENU = -1;
inline constexpr LONG OBJID_MENU = -3;
inline constexpr LONG OBJID_CLIENT = -4;
inline constexpr LONG CHILDID_SELF = 0;

// Delivered at once, inside the call that raised the event.
inline constexpr UINT WINEVENT_INCONTEXT = 0x0004;
// Kept until the thread next goes idle, and delivered then in order: the
// hook sees windows whole, never half made or half destroyed.
inline constexpr UINT WINEVENT_OUTOFCONTEXT = 0x0000;

using WINEVENTPROC = void (*)(void* context, DWORD event, HWND hwnd, LONG idObject, LONG idChild);
struct HWINEVENTHOOK__;
using HWINEVENTHOOK = HWINEVENTHOOK__*;

// Subscribes `proc` to the events from `eventMin` to `eventMax`.
HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, WINEVENTPROC proc, void* context, UINT flags);
BOOL UnhookWinEvent(HWINEVENTHOOK hook);

// Raises an event. Without a hook it costs a test of an empty list.
void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild);

// Hands the events kept for out-of-context hooks to them: the model calls
// it each time it goes idle.
void DeliverWinEvents();

#pragma once

// Messages: sending, posting, the thread's queue, translation, dispatch,
// default processing and window timers.

#include "platform/win/clock.h"
#include "platform/win/win_types.h"

#include <optional>

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int exitCode);

// Takes the next message: posted messages first, then input, then a quit
// request, then WM_PAINT for an invalid window, then WM_TIMER for a due timer.
// Waits on the host when there is nothing. Returns FALSE for WM_QUIT.
BOOL GetMessage(MSG* msg);
BOOL PeekMessage(MSG* msg, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The message being dispatched now, and its time. The framework also records
// sent messages here, so that default processing finds them.
const MSG& GetCurrentMessage();
void SetCurrentMessage(const MSG& msg);
DWORD GetMessageTime();

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
// A timer ticks on its own beat, every period from when it was set: a late
// tick comes once, and the next on the beat again.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
// SetTimer, but in step with a timer already running whose period is a
// whole number of this one's: the first tick comes on that timer's beat,
// between one and two periods from now, and so does every tick after, so
// that a program that waits for both wakes once where they meet. With no
// such timer it is SetTimer.
UINT_PTR SetTimerInStep(HWND hwnd, UINT_PTR id, UINT elapseMs);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// When the next timer falls due, if any timer runs.
std::optional<Millis> NextTimerDue();

// Negative (high bit set) while the key is down.
short GetKeyState(int virtualKey);

// True for the keyboard and mouse messages.
bool IsInputMessage(UINT message);

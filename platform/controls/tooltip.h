#pragma once

// The tooltip control: tools are windows (or rectangles of windows) with a
// text. The program relays its mouse messages to the control, which shows
// the tool's text in a small popup once the pointer has rested on the tool,
// and hides it again on a press, on leaving, or after a while.

#include "platform/win/class_names.h"
#include "platform/win/messages.h"
#include "platform/win/window_extra.h"

#include <string>
#include <vector>

// Show tips even while the owner window is not the active window.
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;

// Timing in milliseconds.
inline constexpr UINT kTipInitialDelay = 500;   // resting on a tool before its tip shows
inline constexpr UINT kTipReshowDelay = 100;    // moving from a shown tip onto another tool
inline constexpr UINT kTipAutoPopDelay = 5000;  // how long a tip stays
inline constexpr UINT kTipPointerCheck = 100;   // while shown: is the pointer still on the tool?

// The tip's corner from the pointer's hot spot, in pixels: clear of the
// arrow, below it and to its right. The tip's size is the classic look's for
// its text.
inline constexpr int kTipOffsetX = 0;
inline constexpr int kTipOffsetY = 20;

struct ToolTipTool {
    UINT flags = 0;
    HWND hwnd = nullptr; // the window that holds the tool
    UINT_PTR id = 0;     // with TTF_IDISHWND, the tool's own window
    RECT rect;           // without TTF_IDISHWND, the tool's part of `hwnd`
    UINT textId = 0;     // a string resource, or 0 for `text`
    std::string text;
};

enum class TipPhase {
    Idle,      // the pointer is on no tool
    Waiting,   // on a tool, until the delay has passed
    Showing,   // the tip is up
    Dismissed, // a press or the timeout took the tip away: none until the pointer leaves the tool
};

struct ToolTipState : WindowExtra {
    std::vector<ToolTipTool> tools;
    bool active = true; // TTM_ACTIVATE
    // What painting shows.
    bool visible = false;
    std::string text;
    RECT rect; // on the screen
    // Behaviour.
    TipPhase phase = TipPhase::Idle;
    int tool = -1; // the tool under the pointer
    UINT delay = kTipInitialDelay;
};

LRESULT ToolTipWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#pragma once

// What every control does the same way: its state attached when it is
// created, its notifications to its parent, and its paint step.

#include "platform/win/message.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/rect.h"
#include "platform/win/win_event.h"
#include "platform/win/window.h"
#include "platform/win/window_extra.h"

#include <memory>

// A control's state, attached on WM_NCCREATE (made by `make` from the
// creation data) and owned by the window from then on: the window's state,
// or null for messages before creation or after the state went.
template <typename State>
State* ControlState(HWND hwnd, UINT message, LPARAM /*createStruct*/)
{
    if (message == WM_NCCREATE)
        SetWindowExtra(hwnd, std::make_unique<State>());
    return WindowExtraOf<State>(hwnd);
}

template <typename State, typename Make>
State* ControlState(HWND hwnd, UINT message, LPARAM lParam, Make make)
{
    if (message == WM_NCCREATE)
        SetWindowExtra(hwnd, make(reinterpret_cast<const CREATESTRUCT*>(lParam)));
    return WindowExtraOf<State>(hwnd);
}

// The parameter given to CreateWindowEx, as WM_NCCREATE carries it.
inline void* CreateParamsOf(LPARAM createStruct)
{
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(createStruct);
    return cs ? cs->lpCreateParams : nullptr;
}

// Tells the control's parent of something that happened to it: WM_COMMAND
// with the control's identifier and the notification code.
inline void NotifyParent(HWND control, WORD code)
{
    SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID(control)), code),
                reinterpret_cast<LPARAM>(control));
}

// A point of a mouse message, in the window's client coordinates.
inline POINT PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

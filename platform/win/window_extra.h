#pragma once

#include "platform/win/win_types.h"

#include <memory>

// The state that a window class keeps for each of its windows (a control's
// text, check mark, selection ...). The window owns it and frees it when the
// window is destroyed.
class WindowExtra {
public:
    virtual ~WindowExtra() = default;
};

void SetWindowExtra(HWND hwnd, std::unique_ptr<WindowExtra> extra);
WindowExtra* GetWindowExtra(HWND hwnd);

template <typename T>
T* WindowExtraOf(HWND hwnd)
{
    return dynamic_cast<T*>(GetWindowExtra(hwnd));
}

#include "platform/win/metrics.h"

#include "platform/paint/classic_metrics.h"
#include "platform/paint/display_scale.h"
#include "platform/win/host.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"

void SetDisplayDpi(int dpi)
{
    DisplayScale::SetDpi(dpi);
}

int GetDisplayDpi()
{
    return DisplayScale::Dpi();
}

int GetSystemMetrics(int index)
{
    using namespace ClassicMetrics;
    switch (index) {
    case SM_CXSCREEN: return CurrentHost().WorkArea().right;
    case SM_CYSCREEN: return CurrentHost().WorkArea().bottom;
    case SM_CYCAPTION: return CaptionHeight();
    case SM_CXBORDER:
    case SM_CYBORDER: return DisplayScale::Lines(1);
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return DialogFrame();
    case SM_CXFRAME:
    case SM_CYFRAME: return SizingFrame();
    case SM_CXICON:
    case SM_CYICON: return IconSize();
    case SM_CXSMICON:
    case SM_CYSMICON: return SmallIconSize();
    case SM_CYMENU: return MenuBarHeight();
    case SM_CXDRAG:
    case SM_CYDRAG: return DisplayScale::Px(4);
    }
    return 0;
}

RECT NonClientInsets(DWORD style, DWORD exStyle, bool hasMenu)
{
    if (style & WS_CHILD)
        return {};
    int frame = 0;
    // The first matching style decides: a sizing frame wins over a dialog frame, and that over a
    // plain border, so their widths never add up.
    if (style & WS_THICKFRAME)
        frame = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        frame = GetSystemMetrics(SM_CXBORDER);
    int top = frame;
    // WS_CAPTION combines the bits of WS_BORDER and WS_DLGFRAME, so both must be set: a plain
    // border alone adds no caption height.
    if ((style & WS_CAPTION) == WS_CAPTION)
        top += GetSystemMetrics(SM_CYCAPTION);
    if (hasMenu)
        top += GetSystemMetrics(SM_CYMENU);
    return {frame, top, frame, frame};
}

#include "platform/win/metrics.h"

#include "platform/win/host.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return CurrentHost().WorkArea().right;
    case SM_CYSCREEN: return CurrentHost().WorkArea().bottom;
    case SM_CYCAPTION: return 18;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    }
    return 0;
}

RECT NonClientInsets(DWORD style, DWORD exStyle, bool hasMenu)
{
    if (style & WS_CHILD)
        return {};
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        frame = GetSystemMetrics(SM_CXBORDER);
    int top = frame;
    if ((style & WS_CAPTION) == WS_CAPTION)
        top += GetSystemMetrics(SM_CYCAPTION);
    if (hasMenu)
        top += GetSystemMetrics(SM_CYMENU);
    return {frame, top, frame, frame};
}

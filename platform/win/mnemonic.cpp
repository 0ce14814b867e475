/*
 * Walks the siblings that follow a label and returns the first acceptable tab stop, or null when
 * they run out.
 */
#include "platform/win/mnemonic.h"

#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

HWND GetLabelledControl(HWND label, bool usableOnly)
{
    for (HWND c = GetWindow(label, GW_HWNDNEXT); c; c = GetWindow(c, GW_HWNDNEXT))
        if ((GetStyle(c) & WS_TABSTOP) && (!usableOnly || (IsWindowVisible(c) && IsWindowEnabled(c))))
            return c;
    return nullptr;
}

/*
 * Finds the run of siblings around a control by walking back to the nearest WS_GROUP style, or to
 * the first sibling, then forward until the next; a dead handle gives an empty list.
 */
#include "platform/dialog/dialog_group.h"

#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

std::vector<HWND> DialogGroupOf(HWND control)
{
    if (!IsWindow(control))
        return {};
    HWND first = control;
    while (!(GetStyle(first) & WS_GROUP)) {
        const HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    std::vector<HWND> group;
    for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c != first && (GetStyle(c) & WS_GROUP))
            break;
        group.push_back(c);
    }
    return group;
}

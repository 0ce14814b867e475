/*
 * Turns icon images into handles and back by casting the Icon's address, so a handle is good only
 * while its Icon lives.
 */
#include "platform/win/icons.h"

#include "platform/paint/icon.h"
#include "platform/paint/painter.h"
#include "platform/paint/warning_icon.h"
#include "platform/win/paint.h"
#include "platform/win/resources.h"

HICON IconHandleOf(const Icon& icon) { return reinterpret_cast<HICON>(const_cast<Icon*>(&icon)); }

const Icon* IconOfHandle(HICON icon) { return reinterpret_cast<const Icon*>(icon); }

HICON LoadIcon(HINSTANCE instance, const char* name)
{
    // Only numeric ids are looked up; a name given as a string finds nothing.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const auto id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    if (!instance && id == IDI_EXCLAMATION)
        return IconHandleOf(WarningIcon());
    // Reached with a null instance too, for ids other than IDI_EXCLAMATION.
    const Icon* icon = FindIconResource(id);
    return icon ? IconHandleOf(*icon) : nullptr;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    if (!dc || !icon)
        return FALSE;
    PainterOf(dc).DrawIcon({x, y}, *IconOfHandle(icon));
    return TRUE;
}

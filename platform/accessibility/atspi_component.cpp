// Component: where an object is on the screen, what lies at a point in
// it, its layer, and taking the keyboard.

#include "platform/accessibility/atspi_interfaces.h"

#include "platform/accessibility/atspi_coordinates.h"

bool HandleAtspiComponent(AtspiCall& c)
{
    DBusWriter w;
    const AccessibleInfo info = DescribeAccessible(c.id);
    std::int32_t x = 0, y = 0;
    std::uint32_t type = 0;
    if (c.Is("GetExtents", "u") && c.args.Uint32(type)) {
        // An object that is not on the screen has no place on it.
        const RECT r = info.bounds == RECT{} ? RECT{} : ToAtspiCoordinates(c.id, type, info.bounds);
        w.BeginStruct();
        w.Int32(r.left);
        w.Int32(r.top);
        w.Int32(r.Width());
        w.Int32(r.Height());
        c.Answer("(iiii)", std::move(w));
    } else if (c.Is("GetPosition", "u") && c.args.Uint32(type)) {
        const RECT r = info.bounds == RECT{} ? RECT{} : ToAtspiCoordinates(c.id, type, info.bounds);
        w.Int32(r.left);
        w.Int32(r.top);
        c.Answer("ii", std::move(w));
    } else if (c.Is("GetSize", "")) {
        w.Int32(info.bounds.Width());
        w.Int32(info.bounds.Height());
        c.Answer("ii", std::move(w));
    } else if ((c.Is("Contains", "iiu") || c.Is("GetAccessibleAtPoint", "iiu")) && c.args.Int32(x) &&
               c.args.Int32(y) && c.args.Uint32(type)) {
        const POINT screen = FromAtspiCoordinates(c.id, type, x, y);
        if (c.message.member == "Contains") {
            w.Boolean(info.bounds.Contains(screen));
            c.Answer("b", std::move(w));
            return true;
        }
        std::optional<AccessibleId> found = AccessibleAtPoint(screen);
        // Only what lies inside this object.
        for (std::optional<AccessibleId> up = found; up && found; up = AccessibleParent(*up))
            if (*up == c.id)
                break;
            else if (up->IsApplication())
                found.reset();
        c.Reference(w, found);
        c.Answer("(so)", std::move(w));
    } else if (c.Is("GetLayer", "")) {
        // Windows, widgets and, over them, popups.
        enum : std::uint32_t { kWidget = 3, kPopup = 5, kWindowLayer = 7 };
        const bool topLevel = IsAccessibleTopLevel(c.id);
        const bool popup = info.role == AccessibleRole::PopupMenu || info.role == AccessibleRole::ToolTip;
        w.Uint32(popup ? kPopup : topLevel ? kWindowLayer : kWidget);
        c.Answer("u", std::move(w));
    } else if (c.Is("GetMDIZOrder", "")) {
        w.Int16(-1);
        c.Answer("n", std::move(w));
    } else if (c.Is("GrabFocus", "")) {
        const bool can = c.id.IsApplication() ? false
                                              : (info.states.Has(AccessibleState::Focusable) ||
                                                 IsAccessibleTopLevel(c.id));
        const AccessibleId target = c.id;
        w.Boolean(can && c.Later([target] { FocusAccessible(target); }));
        c.Answer("b", std::move(w));
    } else if (c.Is("GetAlpha", "")) {
        w.Double(1.0);
        c.Answer("d", std::move(w));
    } else if (c.message.member == "SetExtents" || c.message.member == "SetPosition" ||
               c.message.member == "SetSize" || c.message.member == "ScrollTo" ||
               c.message.member == "ScrollToPoint") {
        // The user places the windows; nothing here scrolls.
        w.Boolean(false);
        c.Answer("b", std::move(w));
    } else {
        return false;
    }
    return true;
}

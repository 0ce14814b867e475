#include "platform/accessibility/atspi_coordinates.h"

#include "platform/win/host.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

#include <algorithm>
#include <limits>

namespace {

POINT CornerOf(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {r.left, r.top};
}

int Shifted(std::int32_t value, int by)
{
    const std::int64_t sum = std::int64_t{value} + by;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool OpensFromAnother(HWND top)
{
    switch (GetWindowKind(top)) {
    case WindowKind::PopupMenu:
    case WindowKind::DropDownList:
    case WindowKind::ToolTip: return GetWindow(top, GW_OWNER) != nullptr;
    default: return false;
    }
}

// The window whose corner a desktop without window places counts from: a
// popup is placed beside its owner, so the model knows where it lies
// against the window it opens from, though not on the screen.
HWND SeenIn(HWND hwnd)
{
    HWND top = GetAncestorTopLevel(hwnd);
    for (int depth = 0; depth < 16 && OpensFromAnother(top); ++depth)
        top = GetAncestorTopLevel(GetWindow(top, GW_OWNER));
    return top;
}

} // namespace

POINT AtspiOrigin(const AccessibleId& id, std::uint32_t type)
{
    if (id.IsApplication())
        return {0, 0};
    switch (type) {
    case kAtspiWindow: return CornerOf(GetAncestorTopLevel(id.window));
    case kAtspiParent:
        if (const std::optional<AccessibleId> parent = AccessibleParent(id); parent && !parent->IsApplication()) {
            const RECT r = DescribeAccessible(*parent).bounds;
            return {r.left, r.top};
        }
        break;
    default: break;
    }
    return CurrentHost().KnowsWindowPlaces() ? POINT{0, 0} : CornerOf(SeenIn(id.window));
}

RECT ToAtspiCoordinates(const AccessibleId& id, std::uint32_t type, const RECT& screen)
{
    const POINT origin = AtspiOrigin(id, type);
    return {screen.left - origin.x, screen.top - origin.y, screen.right - origin.x, screen.bottom - origin.y};
}

POINT FromAtspiCoordinates(const AccessibleId& id, std::uint32_t type, std::int32_t x, std::int32_t y)
{
    const POINT origin = AtspiOrigin(id, type);
    return {Shifted(x, origin.x), Shifted(y, origin.y)};
}

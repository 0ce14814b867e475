/*
 * Moves places between the model's screen and the corner a client measures from: AtspiOrigin picks
 * that corner, one converter subtracts it and the other adds it.
 */
#include "platform/accessibility/atspi_coordinates.h"

#include "platform/win/host.h"

#include <algorithm>
#include <limits>

namespace {

int Shifted(std::int32_t value, int by)
{
    // Added in 64 bits and clamped, because a client may send any 32-bit value: 2147483647 with an
    // origin of 100 stays 2147483647 and does not overflow.
    const std::int64_t sum = std::int64_t{value} + by;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

POINT AtspiOrigin(const AccessibleId& id, std::uint32_t type)
{
    if (id.IsApplication())
        return {0, 0};
    switch (type) {
    case kAtspiWindow: return AccessibleWindowCorner(id, false);
    case kAtspiParent:
        if (const std::optional<AccessibleId> parent = AccessibleParent(id); parent && !parent->IsApplication()) {
            const RECT r = DescribeAccessible(*parent).bounds;
            return {r.left, r.top};
        }
        // Without a parent below the application, the parent type is answered like the screen's.
        break;
    default: break;
    }
    return CurrentHost().KnowsWindowPlaces() ? POINT{0, 0} : AccessibleWindowCorner(id, true);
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

#pragma once

// Where AT-SPI's coordinates start for an object: at the corner of the
// screen, of the object's window, or of its parent. Shared by the files of
// this folder only.

#include "platform/accessibility/accessible.h"

#include <cstdint>

enum AtspiCoordinateType : std::uint32_t { kAtspiScreen = 0, kAtspiWindow = 1, kAtspiParent = 2 };

// The origin of `type` in the model's screen coordinates. On a desktop that
// keeps the places of windows to itself (Wayland) the screen's corner is
// unknown; screen coordinates there start, as other toolkits' do, at the
// corner of the window that the object is seen in: its top-level window,
// or for a menu, a list or a tip, the window that it opens from.
POINT AtspiOrigin(const AccessibleId& id, std::uint32_t type);

// A rectangle of the model's screen in the coordinates of `type`.
RECT ToAtspiCoordinates(const AccessibleId& id, std::uint32_t type, const RECT& screen);
// A point that a client gives in the coordinates of `type`, on the model's
// screen; a point far outside any screen stays far outside it.
POINT FromAtspiCoordinates(const AccessibleId& id, std::uint32_t type, std::int32_t x, std::int32_t y);

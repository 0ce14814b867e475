/*
 * Turns the seat's pointer events into the model's mouse input and keeps the pointer's shape up to
 * date. Entering records the surface and serial that later events rely on; motion records the
 * position that buttons and the wheel reuse, since their events carry none. Wheel events only add
 * up until Frame turns them into whole notches. The window is looked up from the surface for each
 * event, and input that finds none is dropped.
 */
#include "platform/wayland/wayland_pointer.h"

#include "platform/wayland/wayland_connection.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"

#include <cmath>

namespace {

// Linux input's button codes.
constexpr std::uint32_t kButtonLeft = 0x110, kButtonRight = 0x111, kButtonMiddle = 0x112;
// What one notch of a wheel scrolls, in the compositor's units, where it
// does not count notches itself.
constexpr double kDistanceOfANotch = 10.0;

} // namespace

const wl_pointer_listener WaylandPointer::kListener{
    [](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        static_cast<WaylandPointer*>(data)->Entered(serial, surface, x, y);
    },
    [](void* data, wl_pointer*, std::uint32_t, wl_surface*) {
        auto* self = static_cast<WaylandPointer*>(data);
        // Cleared before the model hears of it, so a shape set from here on is only stored until
        // the next enter.
        self->m_over = nullptr;
        InputMouseLeave();
    },
    [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        static_cast<WaylandPointer*>(data)->Moved(x, y);
    },
    [](void* data, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t button, std::uint32_t state) {
        static_cast<WaylandPointer*>(data)->Button(serial, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
    },
    [](void* data, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
        auto* self = static_cast<WaylandPointer*>(data);
        // Horizontal scrolling is ignored.
        if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL)
            return;
        self->m_distance += wl_fixed_to_double(value);
        self->m_turned = true;
        // Older seats send no frame event, so each axis event is a frame of its own.
        if (self->m_version < WL_POINTER_FRAME_SINCE_VERSION)
            self->Frame();
    },
    [](void* data, wl_pointer*) { static_cast<WaylandPointer*>(data)->Frame(); },
    [](void*, wl_pointer*, std::uint32_t) {},                // axis_source
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {}, // axis_stop
    [](void* data, wl_pointer*, std::uint32_t axis, std::int32_t discrete) {
        if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL)
            static_cast<WaylandPointer*>(data)->m_notches += discrete;
    },
};

WaylandPointer::WaylandPointer(wl_seat* seat, std::uint32_t seatVersion, WaylandShared& shared, Finder find)
    : m_shared(shared), m_find(std::move(find)), m_pointer(wl_seat_get_pointer(seat)), m_version(seatVersion),
      m_cursor(shared.connection.Compositor(), shared.connection.Shm(), shared.connection.CursorShapeManager())
{
    wl_pointer_add_listener(m_pointer, &kListener, this);
}

WaylandPointer::~WaylandPointer()
{
    if (m_version >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(m_pointer);
    else
        wl_pointer_destroy(m_pointer);
}

void WaylandPointer::Entered(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y)
{
    m_over = surface;
    // The compositor accepts a pointer image only with the serial of the latest enter, so it is
    // kept for later changes of shape.
    m_enterSerial = serial;
    // The image is undefined after an enter until it is set, so it is shown even when the shape is
    // unchanged.
    ShowShape();
    Moved(x, y);
}

void WaylandPointer::Moved(wl_fixed_t x, wl_fixed_t y)
{
    WaylandWindow* w = Over();
    if (!w)
        return;
    m_at = w->ToDevice(wl_fixed_to_double(x), wl_fixed_to_double(y));
    InputMouseMove(w->Handle(), m_at);
}

void WaylandPointer::Button(std::uint32_t serial, std::uint32_t button, bool down)
{
    // The serial is kept even when no window is found. The pointer's own copy starts moves and
    // resizes; the shared one also takes key presses and serves activation.
    if (down) {
        m_pressSerial = serial;
        m_shared.pressSerial = serial;
    }
    WaylandWindow* w = Over();
    if (!w)
        return;
    switch (button) {
    case kButtonLeft: InputMouseButton(w->Handle(), m_at, MouseButton::Left, down); break;
    case kButtonRight: InputMouseButton(w->Handle(), m_at, MouseButton::Right, down); break;
    case kButtonMiddle: InputMouseButton(w->Handle(), m_at, MouseButton::Middle, down); break;
    default: break;
    }
}

void WaylandPointer::Frame()
{
    if (!m_turned && m_notches == 0)
        return;
    // Down the screen is positive here and towards the user is negative in
    // the model: a notch away from the user scrolls up.
    int notches = m_notches;
    // Counted notches win, and the distance reported for the same turn is dropped so that it does
    // not scroll twice.
    if (notches != 0) {
        m_distance = 0;
    } else {
        // A touchpad scrolls a little at a time: what is short of a notch
        // waits for the next frame.
        notches = static_cast<int>(std::trunc(m_distance / kDistanceOfANotch));
        // A distance of 25 gives 2 notches and leaves 5; -7 gives none and stays -7, as truncation
        // treats both directions alike.
        m_distance -= notches * kDistanceOfANotch;
    }
    m_notches = 0;
    m_turned = false;
    if (WaylandWindow* w = Over(); w && notches != 0)
        InputMouseWheel(w->Handle(), m_at, -notches * WHEEL_DELTA);
}

void WaylandPointer::SetShape(CursorShape shape)
{
    // Skipping an unchanged shape loses nothing, because entering a surface shows the current one
    // anyway.
    if (shape == m_shape)
        return;
    m_shape = shape;
    ShowShape();
}

void WaylandPointer::ShowShape()
{
    // The cursor takes a whole-number scale, so a fractional one is rounded up: 1.25 draws at 2.
    if (m_over)
        m_cursor.Show(m_pointer, m_enterSerial, m_shape, std::max(1, static_cast<int>(std::ceil(m_shared.scale))));
}

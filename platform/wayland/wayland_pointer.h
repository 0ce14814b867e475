#pragma once

// The seat's pointer: where it is over which of the program's surfaces, its
// buttons and its wheel, turned into the model's mouse input, and the shape
// it shows while it is over them.

#include "platform/wayland/wayland_cursor.h"
#include "platform/wayland/wayland_window.h"

#include <wayland-client.h>

#include <functional>
#include <optional>

class WaylandPointer {
public:
    using Finder = std::function<WaylandWindow*(wl_surface*)>;
    WaylandPointer(wl_seat* seat, std::uint32_t seatVersion, WaylandShared& shared, Finder find);
    ~WaylandPointer();
    WaylandPointer(const WaylandPointer&) = delete;
    WaylandPointer& operator=(const WaylandPointer&) = delete;

    void SetShape(CursorShape shape);
    // The scale changed: the shape under the pointer is shown again at the
    // new scale, sharp.
    void ScaleChanged() { ShowShape(); }
    // The window under the pointer, and the serial of its latest press.
    WaylandWindow* Over() const { return m_over ? m_find(m_over) : nullptr; }
    std::uint32_t PressSerial() const { return m_pressSerial; }

private:
    void Entered(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    void Moved(wl_fixed_t x, wl_fixed_t y);
    void Button(std::uint32_t serial, std::uint32_t button, bool down);
    void Frame();
    void ShowShape();

    static const wl_pointer_listener kListener;

    WaylandShared& m_shared;
    Finder m_find;
    wl_pointer* m_pointer;
    std::uint32_t m_version;
    WaylandCursor m_cursor;
    wl_surface* m_over = nullptr;
    std::uint32_t m_enterSerial = 0;
    std::uint32_t m_pressSerial = 0;
    POINT m_at{};
    CursorShape m_shape = CursorShape::Arrow;
    // The wheel's turn within one frame of events: notches where the
    // compositor counts them, else the distance it scrolled.
    int m_notches = 0;
    double m_distance = 0;
    bool m_turned = false;
};

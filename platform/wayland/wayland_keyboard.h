#pragma once

// The seat's keyboard: wl_keyboard's events handed to CompositorKeyboard,
// and what it makes of them delivered to the model.

#include "platform/wayland/compositor_keyboard.h"

#include <wayland-client.h>

#include <cstdint>
#include <optional>

struct WaylandShared;

class WaylandKeyboard {
public:
    WaylandKeyboard(wl_seat* seat, std::uint32_t seatVersion, WaylandShared& shared, const Clock& clock);
    ~WaylandKeyboard();
    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

    std::optional<Millis> NextRepeat() const { return m_keys.NextRepeat(); }
    void Repeat();

private:
    static const wl_keyboard_listener kListener;

    WaylandShared& m_shared;
    wl_keyboard* m_keyboard;
    std::uint32_t m_version;
    CompositorKeyboard m_keys;
};

#pragma once

// The seat's keyboard: wl_keyboard's events handed to CompositorKeyboard,
// and what it makes of them delivered to the model. A held key repeats as
// a part of the thread's wait, woken at the next repeat.

#include "platform/wayland/compositor_keyboard.h"
#include "platform/win/wait_set.h"

#include <wayland-client.h>

#include <cstdint>
#include <optional>

struct WaylandShared;

class WaylandKeyboard final : private WaitPart {
public:
    WaylandKeyboard(wl_seat* seat, std::uint32_t seatVersion, WaylandShared& shared, WaitSet& waits);
    ~WaylandKeyboard() override;

private:
    WaitInterest Interest() override { return {kNoWaitSource, 0, m_keys.NextRepeat()}; }
    void Ready(unsigned found) override;

    static const wl_keyboard_listener kListener;

    WaylandShared& m_shared;
    wl_keyboard* m_keyboard;
    std::uint32_t m_version;
    CompositorKeyboard m_keys;
};

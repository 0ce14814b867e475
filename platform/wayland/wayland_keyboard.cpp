#include "platform/wayland/wayland_keyboard.h"

#include "platform/wayland/wayland_window.h"
#include "platform/win/input.h"
#include "platform/win/key_input.h"

#include <vector>

const wl_keyboard_listener WaylandKeyboard::kListener{
    [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
        static_cast<WaylandKeyboard*>(data)->m_keys.Keymap(format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, size);
    },
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}, // enter
    [](void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
        // Every leave counts, even one for another of the program's own
        // surfaces: the keys it held are let go either way, and an Alt
        // pressed before it was the desktop's if the keyboard went to it.
        static_cast<WaylandKeyboard*>(data)->m_keys.Leave();
        InputKeyboardLeft();
    },
    [](void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t, std::uint32_t key, std::uint32_t state) {
        auto* self = static_cast<WaylandKeyboard*>(data);
        const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
        // Only a press replaces the shared serial, which the host later attaches to its activation
        // requests; a release leaves the last press in place.
        if (down)
            self->m_shared.pressSerial = serial;
        std::vector<KeyInput> inputs;
        self->m_keys.Key(key, down, inputs);
        DeliverKeyInputs(inputs);
    },
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
       std::uint32_t group) {
        std::vector<KeyInput> inputs;
        static_cast<WaylandKeyboard*>(data)->m_keys.Modifiers(depressed, latched, locked, group, inputs);
        DeliverKeyInputs(inputs);
    },
    [](void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
        static_cast<WaylandKeyboard*>(data)->m_keys.RepeatInfo(rate, delay);
    },
};

WaylandKeyboard::WaylandKeyboard(wl_seat* seat, std::uint32_t seatVersion, WaylandShared& shared, WaitSet& waits)
    : WaitPart(waits), m_shared(shared), m_keyboard(wl_seat_get_keyboard(seat)), m_version(seatVersion),
      m_keys(waits.GetClock())
{
    wl_keyboard_add_listener(m_keyboard, &kListener, this);
}

WaylandKeyboard::~WaylandKeyboard()
{
    // The release request exists only from this version of the seat on; for an older seat the
    // proxy is destroyed on our side alone.
    if (m_version >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(m_keyboard);
    else
        wl_keyboard_destroy(m_keyboard);
}

void WaylandKeyboard::Ready(unsigned)
{
    std::vector<KeyInput> inputs;
    m_keys.Repeat(inputs);
    DeliverKeyInputs(inputs);
}

#pragma once

// The X11 keyboard on xkbcommon: the core keyboard's keymap and state as
// the server reports them (XKB's events) and keys turned into input by
// XkbKeyboard. Only the keyboard module (x11_keyboard_module.cpp) holds it.

#include "platform/x11/x11_keyboard.h"

#include <cstdint>
#include <memory>
#include <string>

class XkbKeyboard;
struct xkb_context;

class XkbX11Keyboard final : public X11Keyboard {
public:
    // Nothing, with the reason in `error`, when the server has no usable
    // XKB extension.
    static std::unique_ptr<XkbX11Keyboard> Open(xcb_connection_t* connection, std::string& error);
    ~XkbX11Keyboard() override;
    XkbX11Keyboard(const XkbX11Keyboard&) = delete;
    XkbX11Keyboard& operator=(const XkbX11Keyboard&) = delete;

    bool Handle(const xcb_generic_event_t* event) override;
    void Key(xcb_keycode_t keycode, bool down, std::vector<KeyInput>& out) override;
    void Leave() override;

private:
    XkbX11Keyboard(xcb_connection_t* connection, std::uint8_t eventBase, std::int32_t device);
    void LoadKeymap();

    xcb_connection_t* m_connection;
    std::uint8_t m_eventBase;
    std::int32_t m_device;
    xkb_context* m_context = nullptr;
    std::unique_ptr<XkbKeyboard> m_keyboard;
};

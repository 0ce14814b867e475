#pragma once

// The keyboard on X11: the XKB keymap and state that the server keeps for
// the core keyboard, followed as the user changes layout or group, and the
// key events turned into the model's key input by XkbKeyboard. The server
// repeats held keys itself; with detectable auto-repeat a repeat comes as
// presses alone.

#include "platform/x11/x11_display.h"
#include "platform/xkb/key_input.h"

#include <xcb/xcb.h>

#include <memory>
#include <vector>

class XkbKeyboard;
struct xkb_context;

class X11Keyboard {
public:
    // Nothing when the server has no usable XKB extension.
    static std::unique_ptr<X11Keyboard> Open(const X11Display& display);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // An XKB event (new keymap, group or modifier change); true if it was one.
    bool Handle(const xcb_generic_event_t* event);
    void Key(xcb_keycode_t keycode, bool down, std::vector<KeyInput>& out);
    // The keyboard went to another window or into another client's grab:
    // the keys held go with it, unreleased.
    void Leave();

private:
    X11Keyboard(const X11Display& display, std::int32_t device);
    void LoadKeymap();

    const X11Display& m_display;
    std::int32_t m_device;
    xkb_context* m_context = nullptr;
    std::unique_ptr<XkbKeyboard> m_keyboard;
};

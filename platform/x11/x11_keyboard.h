#pragma once

// The keyboard on X11: the XKB keymap and state that the server keeps for
// the core keyboard, followed as the user changes layout or group, and the
// key events turned into the model's key input. The server repeats held
// keys itself; with detectable auto-repeat a repeat comes as presses alone.
//
// It is a module of the program's own (x11-keyboard.so, with xkbcommon and
// XCB's XKB library), loaded at the first key: a run that is only looked
// at, or used with the mouse, maps none of it.

#include "platform/win/key_input.h"

#include <xcb/xcb.h>

#include <memory>
#include <string>
#include <vector>

class X11Keyboard {
public:
    virtual ~X11Keyboard() = default;

    // An XKB event (new keymap, group or modifier change); true if it was one.
    virtual bool Handle(const xcb_generic_event_t* event) = 0;
    virtual void Key(xcb_keycode_t keycode, bool down, std::vector<KeyInput>& out) = 0;
    // The keyboard went to another window or into another client's grab:
    // the keys held go with it, unreleased.
    virtual void Leave() = 0;
};

// Loads the module and opens the keyboard of the connection's server.
// Nothing, with the reason in `error`, when the module cannot be loaded or
// the server has no usable XKB extension.
std::unique_ptr<X11Keyboard> LoadX11Keyboard(xcb_connection_t* connection, std::string& error);

// The module's file and its one entry, which opens the keyboard (deleted by
// the caller) or returns nothing, with the reason in `error`.
inline constexpr char kX11KeyboardModuleFile[] = "x11-keyboard.so";
inline constexpr char kX11KeyboardModuleEntry[] = "QuantaroOpenX11Keyboard";
extern "C" X11Keyboard* QuantaroOpenX11Keyboard(xcb_connection_t* connection, std::string& error);
using OpenX11KeyboardEntry = decltype(&QuantaroOpenX11Keyboard);

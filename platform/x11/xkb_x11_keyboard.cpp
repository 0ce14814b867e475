#include "platform/x11/xkb_x11_keyboard.h"

#include "platform/x11/xcb_xkb.h"
#include "platform/xkb/xkb_keyboard.h"

#include <xkbcommon/xkbcommon-x11.h>

#include <string>

namespace {

// The XKB events that XCB does not give a structure to tell apart.
struct XkbAnyEvent {
    std::uint8_t response_type;
    std::uint8_t xkbType;
    std::uint16_t sequence;
    xcb_timestamp_t time;
    std::uint8_t deviceID;
};

} // namespace

std::unique_ptr<XkbX11Keyboard> XkbX11Keyboard::Open(xcb_connection_t* c, std::string& error)
{
    std::uint8_t eventBase = 0;
    if (!xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &eventBase, nullptr)) {
        error = "the X server offers no XKB extension of version " + std::to_string(XKB_X11_MIN_MAJOR_XKB_VERSION) +
                "." + std::to_string(XKB_X11_MIN_MINOR_XKB_VERSION) + " or later, which the keyboard needs";
        return nullptr;
    }
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(c);
    if (device < 0) {
        error = "the X server names no core keyboard";
        return nullptr;
    }
    std::unique_ptr<XkbX11Keyboard> keyboard(new XkbX11Keyboard(c, eventBase, device));
    if (!keyboard->m_context) {
        error = "the keyboard's context could not be made";
        return nullptr;
    }
    keyboard->LoadKeymap();
    // Told of new layouts, group changes and modifiers, and held keys come
    // as presses only, without the releases the server would make up.
    const std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                 XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    const std::uint16_t maps = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                               XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                               XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                               XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    xcb_xkb_select_events(c, static_cast<xcb_xkb_device_spec_t>(device), events, 0, events, maps, maps, nullptr);
    xcb_discard_reply(c, xcb_xkb_per_client_flags(c, static_cast<xcb_xkb_device_spec_t>(device),
                                                  XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                                  XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0)
                             .sequence);
    return keyboard;
}

XkbX11Keyboard::XkbX11Keyboard(xcb_connection_t* connection, std::uint8_t eventBase, std::int32_t device)
    : m_connection(connection), m_eventBase(eventBase), m_device(device),
      m_context(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
}

XkbX11Keyboard::~XkbX11Keyboard()
{
    m_keyboard.reset();
    if (m_context)
        xkb_context_unref(m_context);
}

void XkbX11Keyboard::LoadKeymap()
{
    xcb_connection_t* c = m_connection;
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(m_context, c, m_device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return;
    if (m_keyboard)
        m_keyboard->SetKeymap(keymap);
    else
        m_keyboard = std::make_unique<XkbKeyboard>(keymap);
    // The state as the server has it now: a group locked before the
    // program started, Num Lock on.
    if (xkb_state* state = xkb_x11_state_new_from_device(keymap, c, m_device)) {
        std::vector<KeyInput> inputs;
        m_keyboard->UpdateMask(xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                               xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                               xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                               static_cast<xkb_layout_index_t>(xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_DEPRESSED)),
                               static_cast<xkb_layout_index_t>(xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_LATCHED)),
                               static_cast<xkb_layout_index_t>(xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_LOCKED)),
                               inputs);
        DeliverKeyInputs(inputs);
        xkb_state_unref(state);
    }
    xkb_keymap_unref(keymap);
}

bool XkbX11Keyboard::Handle(const xcb_generic_event_t* event)
{
    if ((event->response_type & 0x7F) != m_eventBase)
        return false;
    const auto* any = reinterpret_cast<const XkbAnyEvent*>(event);
    if (any->deviceID != m_device)
        return true;
    switch (any->xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t*>(event);
        if (e->changed & XCB_XKB_NKN_DETAIL_KEYCODES)
            LoadKeymap();
        break;
    }
    case XCB_XKB_MAP_NOTIFY: LoadKeymap(); break;
    case XCB_XKB_STATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
        if (m_keyboard) {
            std::vector<KeyInput> inputs;
            m_keyboard->UpdateMask(e->baseMods, e->latchedMods, e->lockedMods,
                                   static_cast<xkb_layout_index_t>(e->baseGroup),
                                   static_cast<xkb_layout_index_t>(e->latchedGroup),
                                   static_cast<xkb_layout_index_t>(e->lockedGroup), inputs);
            DeliverKeyInputs(inputs);
        }
        break;
    }
    }
    return true;
}

void XkbX11Keyboard::Key(xcb_keycode_t keycode, bool down, std::vector<KeyInput>& out)
{
    if (m_keyboard)
        m_keyboard->Key(keycode, down, out);
}

void XkbX11Keyboard::Leave()
{
    if (m_keyboard)
        m_keyboard->Leave();
}

#include "platform/x11/x11_keyboard.h"
#include "platform/x11/xkb_x11_keyboard.h"

extern "C" X11Keyboard* QuantaroOpenX11Keyboard(xcb_connection_t* connection, std::string& error)
{
    return XkbX11Keyboard::Open(connection, error).release();
}

#include "platform/x11/x11_keyboard.h"

#include "platform/modules/program_module.h"

std::unique_ptr<X11Keyboard> LoadX11Keyboard(xcb_connection_t* connection, std::string& error)
{
    const auto open = reinterpret_cast<OpenX11KeyboardEntry>(
        LoadModuleEntry(kX11KeyboardModuleFile, kX11KeyboardModuleEntry, "the keyboard", error));
    return std::unique_ptr<X11Keyboard>(open ? open(connection, error) : nullptr);
}

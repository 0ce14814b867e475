#include "platform/x11/x11_properties.h"

#include <cstdlib>
#include <cstring>

xcb_get_property_cookie_t AskCardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                       xcb_atom_t type, std::uint32_t longest)
{
    return xcb_get_property(c, 0, window, property, type, 0, longest);
}

xcb_get_property_cookie_t AskBytes(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                   std::uint32_t longest)
{
    // The request counts 32-bit units.
    return xcb_get_property(c, 0, window, property, type, 0, longest / 4);
}

std::vector<std::uint32_t> TakeCardinals(xcb_connection_t* c, xcb_get_property_cookie_t asked)
{
    std::vector<std::uint32_t> values;
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, asked, nullptr)) {
        if (reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    return values;
}

std::string TakeBytes(xcb_connection_t* c, xcb_get_property_cookie_t asked)
{
    std::string bytes;
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, asked, nullptr)) {
        if (reply->format == 8)
            bytes.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return bytes;
}

std::vector<std::uint32_t> GetCardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                        xcb_atom_t type, std::uint32_t longest)
{
    return TakeCardinals(c, AskCardinals(c, window, property, type, longest));
}

std::string GetBytes(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                     std::uint32_t longest)
{
    return TakeBytes(c, AskBytes(c, window, property, type, longest));
}

void SetCardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                  const std::vector<std::uint32_t>& values)
{
    // The count is in units of the format, here values and not bytes. An empty vector leaves a
    // property that exists with no value, rather than deleting it.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
}

void SetBytes(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::string_view bytes)
{
    // Format 8 makes the count one of bytes, and no terminating zero is added.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<std::uint32_t>(bytes.size()), bytes.data());
}

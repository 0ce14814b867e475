#pragma once

// Reading and writing window properties with XCB: one request, the value
// in a vector of its unit. A read can be asked first and taken later, so
// that many reads share one round trip to the server.

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

xcb_get_property_cookie_t AskCardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                       xcb_atom_t type, std::uint32_t longest = 4096);
xcb_get_property_cookie_t AskBytes(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                   std::uint32_t longest = 1 << 20);
std::vector<std::uint32_t> TakeCardinals(xcb_connection_t* c, xcb_get_property_cookie_t asked);
std::string TakeBytes(xcb_connection_t* c, xcb_get_property_cookie_t asked);

std::vector<std::uint32_t> GetCardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                        xcb_atom_t type, std::uint32_t longest = 4096);
std::string GetBytes(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                     std::uint32_t longest = 1 << 20);

void SetCardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                  const std::vector<std::uint32_t>& values);
void SetBytes(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::string_view bytes);

/*
 * Interns the listed atoms and the settings selection of one screen, sending the requests before
 * it reads a reply.
 */
#include "platform/x11/x11_atoms.h"

#include <cstdlib>
#include <string>
#include <vector>

X11Atoms X11Atoms::Intern(xcb_connection_t* connection, int screenNumber)
{
    X11Atoms atoms;
    // Each slot points into the local `atoms`, which must stay in place until the replies are
    // written.
    std::vector<std::pair<xcb_atom_t*, xcb_intern_atom_cookie_t>> pending;
    const auto ask = [&](xcb_atom_t* slot, const std::string& name) {
        pending.emplace_back(slot, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()));
    };
#define QUANTARO_X11_ATOM_ASK(name) ask(&atoms.name, #name);
    QUANTARO_X11_ATOMS(QUANTARO_X11_ATOM_ASK)
#undef QUANTARO_X11_ATOM_ASK
    ask(&atoms.xsettingsSelection, "_XSETTINGS_S" + std::to_string(screenNumber));
    for (auto& [slot, cookie] : pending) {
        // An atom without a reply keeps XCB_ATOM_NONE, and the caller gets no other sign.
        if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr)) {
            *slot = reply->atom;
            std::free(reply);
        }
    }
    return atoms;
}

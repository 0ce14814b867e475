#include "platform/x11/x11_atoms.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

struct AtomName {
    const char* name;
    xcb_atom_t X11Atoms::*member;
};

// Names with a leading underscore are the program's own.
constexpr AtomName kAtomNames[] = {
    {"CLIPBOARD", &X11Atoms::clipboard},
    {"CLIPBOARD_MANAGER", &X11Atoms::clipboardManager},
    {"TARGETS", &X11Atoms::targets},
    {"TIMESTAMP", &X11Atoms::timestamp},
    {"MULTIPLE", &X11Atoms::multiple},
    {"SAVE_TARGETS", &X11Atoms::saveTargets},
    {"UTF8_STRING", &X11Atoms::utf8String},
    {"TEXT", &X11Atoms::text},
    {"COMPOUND_TEXT", &X11Atoms::compoundText},
    {"ATOM_PAIR", &X11Atoms::atomPair},
    {"INCR", &X11Atoms::incr},
    {"_QUANTARO_SELECTION", &X11Atoms::transferProperty},
    {"_QUANTARO_TIME", &X11Atoms::timeProperty},
    {"_QUANTARO_SAVE_TARGETS", &X11Atoms::saveTargetsProperty},
};

} // namespace

std::optional<X11Atoms> X11Atoms::Intern(xcb_connection_t* connection)
{
    std::array<xcb_intern_atom_cookie_t, std::size(kAtomNames)> cookies;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        const char* name = kAtomNames[i].name;
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    }
    X11Atoms atoms;
    bool complete = true;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        // Every reply is collected, even after a failure, so that none is
        // left queued in the connection.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        if (reply)
            atoms.*kAtomNames[i].member = reply->atom;
        else
            complete = false;
        std::free(reply);
    }
    if (!complete)
        return std::nullopt;
    return atoms;
}

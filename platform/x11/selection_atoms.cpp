/*
 * Sends one request for each row of a table that ties an atom's wire name to a field, then
 * collects the replies in the same order and stores each through its row. The two loops share the
 * row index, which matches a cookie to its field.
 */
#include "platform/x11/selection_atoms.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// A row holds a pointer to member, so one loop can fill every listed field.
struct AtomName {
    const char* name;
    xcb_atom_t SelectionAtoms::*member;
};

// Names with a leading underscore are the program's own.
constexpr AtomName kAtomNames[] = {
    {"CLIPBOARD", &SelectionAtoms::clipboard},
    {"CLIPBOARD_MANAGER", &SelectionAtoms::clipboardManager},
    {"TARGETS", &SelectionAtoms::targets},
    {"TIMESTAMP", &SelectionAtoms::timestamp},
    {"MULTIPLE", &SelectionAtoms::multiple},
    {"SAVE_TARGETS", &SelectionAtoms::saveTargets},
    {"UTF8_STRING", &SelectionAtoms::utf8String},
    {"TEXT", &SelectionAtoms::text},
    {"COMPOUND_TEXT", &SelectionAtoms::compoundText},
    {"ATOM_PAIR", &SelectionAtoms::atomPair},
    {"INCR", &SelectionAtoms::incr},
    {"_QUANTARO_SELECTION", &SelectionAtoms::transferProperty},
    {"_QUANTARO_TIME", &SelectionAtoms::timeProperty},
    {"_QUANTARO_SAVE_TARGETS", &SelectionAtoms::saveTargetsProperty},
};

} // namespace

std::optional<SelectionAtoms> SelectionAtoms::Intern(xcb_connection_t* connection)
{
    std::array<xcb_intern_atom_cookie_t, std::size(kAtomNames)> cookies;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        const char* name = kAtomNames[i].name;
        // The 0 asks the server to create a name that it does not know yet, so a first use still
        // gets an atom.
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    }
    SelectionAtoms atoms;
    bool complete = true;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        // Every reply is collected, even after a failure, so that none is
        // left queued in the connection.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        if (reply)
            atoms.*kAtomNames[i].member = reply->atom;
        else
            complete = false;
        // The caller owns the reply; freeing null does nothing.
        std::free(reply);
    }
    if (!complete)
        return std::nullopt;
    return atoms;
}

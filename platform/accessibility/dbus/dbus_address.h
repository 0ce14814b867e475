#pragma once

// Where a bus listens: the unix sockets that a D-Bus address names.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DBusSocketAddress {
    std::string path;
    bool abstract = false; // in the abstract namespace, not a file
    friend bool operator==(const DBusSocketAddress&, const DBusSocketAddress&) = default;
};

// The unix sockets of an address ("unix:path=/run/user/1000/bus;..."), in
// the order given; transports that we do not speak are left out.
std::vector<DBusSocketAddress> ParseDBusAddress(std::string_view address);

// The session bus: DBUS_SESSION_BUS_ADDRESS, or else the user's bus socket
// in XDG_RUNTIME_DIR if there is one; nothing when the session has no bus.
std::optional<std::string> SessionBusAddress();

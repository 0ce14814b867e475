/*
 * Turns a D-Bus address string into the unix sockets to try, and finds that string for the session
 * from the environment. ParseDBusAddress cuts the text at semicolons into entries and at commas
 * into key=value pairs, and only then undoes the escapes, so that an escaped separator stays part
 * of its value. An entry or pair that cannot be used is passed over and the rest still count.
 */
#include "platform/accessibility/dbus/dbus_address.h"

#include <sys/stat.h>

#include <cstdlib>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Values escape their bytes as %XX.
std::optional<std::string> Unescaped(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        // Both hex digits must be there: "%2f" gives a slash, while "%2" at the end makes the
        // whole value invalid.
        if (i + 2 >= value.size())
            return std::nullopt;
        const int high = HexDigit(value[i + 1]), low = HexDigit(value[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    // Empty parts are kept: "a;;b" gives three parts, and an empty text gives one. The parts are
    // views into the caller's text, which must outlive them.
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

} // namespace

std::vector<DBusSocketAddress> ParseDBusAddress(std::string_view address)
{
    std::vector<DBusSocketAddress> sockets;
    for (const std::string_view entry : Split(address, ';')) {
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos || entry.substr(0, colon) != "unix")
            continue;
        std::optional<DBusSocketAddress> found;
        for (const std::string_view pair : Split(entry.substr(colon + 1), ',')) {
            const std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos)
                continue;
            const std::string_view key = pair.substr(0, equals);
            const std::optional<std::string> value = Unescaped(pair.substr(equals + 1));
            if (!value || value->empty())
                continue;
            // An entry adds at most one socket: of several usable path or abstract keys, the last
            // one wins.
            if (key == "path" || key == "abstract")
                found = DBusSocketAddress{*value, key == "abstract"};
        }
        if (found)
            sockets.push_back(*found);
    }
    return sockets;
}

std::optional<std::string> SessionBusAddress()
{
    // A variable that is set but empty counts as not set.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return std::string(address);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return std::nullopt;
    const std::string path = std::string(runtime) + "/bus";
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return std::nullopt;
    return "unix:path=" + path;
}

#pragma once

// A D-Bus message: the header fields that route it and its body, and its
// encoding on the wire.

#include "platform/accessibility/dbus/dbus_marshal.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class DBusMessageType : std::uint8_t { MethodCall = 1, MethodReturn = 2, Error = 3, Signal = 4 };

inline constexpr std::uint8_t kDBusNoReplyExpected = 0x1;

// The largest message the protocol allows.
inline constexpr std::size_t kDBusMaxMessageSize = 128u << 20;

// The interface through which every object's properties are read.
inline constexpr std::string_view kDBusProperties = "org.freedesktop.DBus.Properties";

struct DBusMessage {
    DBusMessageType type = DBusMessageType::MethodCall;
    std::uint8_t flags = 0;
    std::uint32_t serial = 0;
    std::uint32_t replySerial = 0; // of a return or an error
    std::string path, interface, member, errorName, destination, sender;
    std::string signature; // of the body
    std::vector<std::uint8_t> body;
    bool bigEndian = false; // how the body is written

    static DBusMessage MethodCall(std::string_view destination, std::string_view path, std::string_view interface,
                                  std::string_view member);
    // A method of the bus itself (Hello, AddMatch).
    static DBusMessage BusCall(std::string_view member);
    static DBusMessage Signal(std::string_view path, std::string_view interface, std::string_view member);
    // The answer to `call`, with no body yet.
    static DBusMessage ReturnFor(const DBusMessage& call);
    static DBusMessage ErrorFor(const DBusMessage& call, std::string_view name, std::string_view text);

    // The body as written: `signature` and a writer that starts it.
    void SetBody(std::string_view bodySignature, DBusWriter&& writer);
    DBusReader Body() const { return DBusReader(body, bigEndian); }
    bool WantsReply() const { return type == DBusMessageType::MethodCall && !(flags & kDBusNoReplyExpected); }
};

// The message on the wire, all of it in the byte order of its body.
std::vector<std::uint8_t> EncodeDBusMessage(const DBusMessage& message);

// How long the message at the front of `data` is, once 16 bytes of it are
// there: nothing while fewer are, 0 for bytes that are no message.
std::optional<std::size_t> DBusMessageLength(std::span<const std::uint8_t> data);
// How long the fixed part and the header fields of that message are,
// padded to where its body begins: as DBusMessageLength, nothing while
// fewer than 16 bytes are there and 0 for bytes that are no message.
std::optional<std::size_t> DBusHeaderLength(std::span<const std::uint8_t> data);
// The header of the message at the front of `data`, without its body: its
// type, flags, serial and fields. Nothing until the whole header is there,
// or when it is malformed.
std::optional<DBusMessage> DecodeDBusHeader(std::span<const std::uint8_t> data);
// The message that is the whole of `data`; nothing when it is malformed.
std::optional<DBusMessage> DecodeDBusMessage(std::span<const std::uint8_t> data);

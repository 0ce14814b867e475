/*
 * Builds D-Bus messages, turns them into wire bytes and reads them back. The factory functions
 * fill the header fields and SetBody adds marshalled arguments; EncodeDBusMessage then writes a
 * little-endian header, padding and the body. On the receiving side DBusMessageLength tells how
 * many bytes the message at the front takes, and DecodeDBusMessage accepts exactly that many, in
 * either byte order. The factories leave the serial at 0, and decoding refuses 0, so the sender
 * must set one before encoding.
 */
#include "platform/accessibility/dbus/dbus_message.h"

namespace {

enum HeaderField : std::uint8_t {
    kPath = 1,
    kInterface = 2,
    kMember = 3,
    kErrorName = 4,
    kReplySerial = 5,
    kDestination = 6,
    kSender = 7,
    kSignature = 8,
};

// An empty value writes nothing, so the encoder can offer every text field without asking which
// ones the message uses. Signatures go through their own writer call because their length prefix
// is one byte, not the four of strings and object paths.
void StringField(DBusWriter& w, HeaderField code, std::string_view type, std::string_view value)
{
    if (value.empty())
        return;
    w.BeginStruct();
    w.Byte(code);
    w.BeginVariant(type);
    if (type == "g")
        w.Signature(value);
    else
        w.String(value);
}

// Reads one (code, variant) struct into the matching member. On failure `m` may be partly filled,
// so the caller has to drop it.
bool ReadField(DBusReader& r, DBusMessage& m)
{
    std::uint8_t code = 0;
    std::string type;
    if (!r.BeginStruct() || !r.Byte(code) || !r.BeginVariant(type))
        return false;
    // The variant's type must match the field before its value is read: a path sent as "s" instead
    // of "o" fails the reader.
    auto text = [&](std::string& out, std::string_view expected) {
        return (type == expected || r.Fail()) && (expected == "g" ? r.Signature(out) : r.String(out));
    };
    switch (code) {
    case kPath: return text(m.path, "o");
    case kInterface: return text(m.interface, "s");
    case kMember: return text(m.member, "s");
    case kErrorName: return text(m.errorName, "s");
    case kDestination: return text(m.destination, "s");
    case kSender: return text(m.sender, "s");
    case kSignature: return text(m.signature, "g");
    case kReplySerial: return (type == "u" || r.Fail()) && r.Uint32(m.replySerial);
    default: return r.SkipAll(type); // fields we do not use, as the protocol asks
    }
}

} // namespace

DBusMessage DBusMessage::MethodCall(std::string_view destination, std::string_view path, std::string_view interface,
                                    std::string_view member)
{
    DBusMessage m;
    m.type = DBusMessageType::MethodCall;
    m.destination = destination;
    m.path = path;
    m.interface = interface;
    m.member = member;
    return m;
}

DBusMessage DBusMessage::BusCall(std::string_view member)
{
    return MethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", member);
}

DBusMessage DBusMessage::Signal(std::string_view path, std::string_view interface, std::string_view member)
{
    DBusMessage m;
    m.type = DBusMessageType::Signal;
    m.path = path;
    m.interface = interface;
    m.member = member;
    return m;
}

DBusMessage DBusMessage::ReturnFor(const DBusMessage& call)
{
    DBusMessage m;
    m.type = DBusMessageType::MethodReturn;
    // The caller pairs the answer with its call by this serial, so `call` must be the message as
    // received, with its serial and sender filled in.
    m.replySerial = call.serial;
    m.destination = call.sender;
    return m;
}

DBusMessage DBusMessage::ErrorFor(const DBusMessage& call, std::string_view name, std::string_view text)
{
    // Starting from a return gives the error the same reply serial and destination; only the type,
    // name and body differ.
    DBusMessage m = ReturnFor(call);
    m.type = DBusMessageType::Error;
    m.errorName = name;
    DBusWriter w;
    w.String(text);
    m.SetBody("s", std::move(w));
    return m;
}

void DBusMessage::SetBody(std::string_view bodySignature, DBusWriter&& writer)
{
    signature = bodySignature;
    body = writer.Take();
    // Body() chooses its byte order by this flag, so it is reset together with the bytes.
    bigEndian = false;
}

std::vector<std::uint8_t> EncodeDBusMessage(const DBusMessage& m)
{
    DBusWriter w;
    w.Byte('l');
    w.Byte(static_cast<std::uint8_t>(m.type));
    w.Byte(m.flags);
    w.Byte(1); // the protocol's version
    w.Uint32(static_cast<std::uint32_t>(m.body.size()));
    w.Uint32(m.serial);
    const auto fields = w.BeginArray(8);
    StringField(w, kPath, "o", m.path);
    StringField(w, kInterface, "s", m.interface);
    StringField(w, kMember, "s", m.member);
    StringField(w, kErrorName, "s", m.errorName);
    // The reply serial is a number, with no empty text to leave it out by, so the message type
    // decides whether it is written.
    if (m.type == DBusMessageType::MethodReturn || m.type == DBusMessageType::Error) {
        w.BeginStruct();
        w.Byte(kReplySerial);
        w.BeginVariant("u");
        w.Uint32(m.replySerial);
    }
    StringField(w, kDestination, "s", m.destination);
    StringField(w, kSender, "s", m.sender);
    StringField(w, kSignature, "g", m.signature);
    w.EndArray(fields);
    // The body was marshalled on its own from offset 0. Starting it on a multiple of 8, the
    // largest D-Bus alignment, keeps its inner padding right.
    w.Align(8);
    std::vector<std::uint8_t> bytes = w.Take();
    bytes.insert(bytes.end(), m.body.begin(), m.body.end());
    return bytes;
}

std::optional<std::size_t> DBusMessageLength(std::span<const std::uint8_t> data)
{
    // The fixed part is four single bytes and three 32-bit numbers: 4 + 12 = 16.
    if (data.size() < 16)
        return std::nullopt;
    const bool big = data[0] == 'B';
    if ((data[0] != 'l' && !big) || data[3] != 1)
        return 0;
    DBusReader r(data.first(16), big);
    std::uint8_t ignored = 0;
    std::uint32_t bodyLength = 0, serial = 0, fieldsLength = 0;
    for (int i = 0; i < 4; ++i)
        r.Byte(ignored);
    r.Uint32(bodyLength);
    r.Uint32(serial);
    r.Uint32(fieldsLength);
    // Rounds the header up to a multiple of 8: with 61 bytes of fields, 16 + 61 = 77 becomes 80,
    // and a body of 20 makes 100 in total.
    const std::size_t header = (16 + static_cast<std::size_t>(fieldsLength) + 7) / 8 * 8;
    const std::size_t total = header + bodyLength;
    // Each length is checked as well as the sum, so a sum that wrapped round in a 32-bit size_t
    // cannot pass.
    if (!r.Ok() || fieldsLength > kDBusMaxMessageSize || bodyLength > kDBusMaxMessageSize || total > kDBusMaxMessageSize)
        return 0;
    return total;
}

std::optional<DBusMessage> DecodeDBusMessage(std::span<const std::uint8_t> data)
{
    const std::optional<std::size_t> length = DBusMessageLength(data);
    // A length of 0, meaning no message, is refused here too, since `data` holds at least 16 bytes
    // by then.
    if (!length || *length != data.size())
        return std::nullopt;
    DBusMessage m;
    m.bigEndian = data[0] == 'B';
    if (data[1] < 1 || data[1] > 4)
        return std::nullopt;
    m.type = static_cast<DBusMessageType>(data[1]);
    m.flags = data[2];
    DBusReader r(data, m.bigEndian);
    std::uint8_t ignored = 0;
    std::uint32_t bodyLength = 0;
    for (int i = 0; i < 4; ++i)
        r.Byte(ignored);
    r.Uint32(bodyLength);
    r.Uint32(m.serial);
    std::size_t end = 0;
    if (!r.BeginArray(8, end))
        return std::nullopt;
    while (!r.AtEnd(end))
        if (!ReadField(r, m))
            return std::nullopt;
    // The fields must stop exactly where their array ends, and what follows the padding must be
    // exactly the announced body.
    if (!r.Ok() || r.Position() != end || !r.Align(8) || data.size() - r.Position() != bodyLength || m.serial == 0)
        return std::nullopt;
    m.body.assign(data.begin() + static_cast<std::ptrdiff_t>(r.Position()), data.end());
    // Walks the body by its signature, which must account for every byte: 8 bytes under "u" are
    // refused, as the walk stops at 4.
    DBusReader body = m.Body();
    if (!body.SkipAll(m.signature) || body.Position() != m.body.size())
        return std::nullopt;
    // The fields each type of message must have.
    switch (m.type) {
    // A call may leave out its interface, while a signal may not.
    case DBusMessageType::MethodCall: return m.path.empty() || m.member.empty() ? std::nullopt : std::optional(m);
    case DBusMessageType::Signal:
        return m.path.empty() || m.interface.empty() || m.member.empty() ? std::nullopt : std::optional(m);
    case DBusMessageType::Error: return m.errorName.empty() || !m.replySerial ? std::nullopt : std::optional(m);
    case DBusMessageType::MethodReturn: return !m.replySerial ? std::nullopt : std::optional(m);
    }
    return std::nullopt;
}

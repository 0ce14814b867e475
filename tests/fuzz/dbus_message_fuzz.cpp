// Any bytes as a D-Bus message from a bus: the reader must refuse or read
// them without reading past them, and what it reads must encode to a
// message that reads back the same.

#include "platform/accessibility/dbus/dbus_message.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<std::size_t> length = DBusMessageLength(bytes);
    const std::optional<DBusMessage> message = DecodeDBusMessage(bytes);
    Require(!message || length == size);
    if (!message)
        return 0;
    // Written again in its own byte order, the message reads back the same.
    const std::optional<DBusMessage> again = DecodeDBusMessage(EncodeDBusMessage(*message));
    Require(again.has_value());
    Require(again->bigEndian == message->bigEndian && again->type == message->type &&
            again->flags == message->flags && again->serial == message->serial &&
            again->replySerial == message->replySerial && again->path == message->path &&
            again->interface == message->interface && again->member == message->member &&
            again->errorName == message->errorName && again->destination == message->destination &&
            again->sender == message->sender && again->signature == message->signature &&
            again->body == message->body);
    return 0;
}
